// The hologram of an opaque surface: the source's colour and finish, a Sea rim, scan lines and a
// build-up that sweeps from scan_low to scan_high.
void MAIN()
{
    float sweep = mix(scan_low, scan_high, scan);
    if (VAR_WORLD_POSITION.y > sweep)
        discard;
    vec3 n = normalize(VAR_WORLD_NORMAL);
    float facing = clamp(dot(n, normalize(VIEW_VECTOR)), 0.0, 1.0);
    float rim_light = pow(1.0 - facing, 2.5);
    float lpx = max(1.0, float(line_px));
    float band = step(mod(gl_FragCoord.y, lpx * 2.0), lpx);
    float edge = scan < 1.0 ? smoothstep(0.12, 0.0, sweep - VAR_WORLD_POSITION.y) : 0.0;
    // The model's own colours, drawn toward the projector's light.
    BASE_COLOR = vec4(mix(albedo.rgb, rim.rgb * 0.55, 0.18), 1.0);
    METALNESS = metallic;
    ROUGHNESS = roughness;
    vec3 glow = emission * emission_energy;
    glow += rim.rgb * (0.05 + 0.7 * rim_light) + lines.rgb * (0.06 * band) + lines.rgb * (1.6 * edge);
    if (flat_lit)
        glow += albedo.rgb * 0.6;
    EMISSIVE_COLOR = glow;
}
