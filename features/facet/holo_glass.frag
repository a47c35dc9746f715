// The hologram of a transparent surface: as holo, drawn see-through with a stronger rim.
void MAIN()
{
    float sweep = mix(scan_low, scan_high, scan);
    if (VAR_WORLD_POSITION.y > sweep)
        discard;
    vec3 n = normalize(VAR_WORLD_NORMAL);
    float facing = clamp(dot(n, normalize(VIEW_VECTOR)), 0.0, 1.0);
    float rim_light = pow(1.0 - facing, 2.0);
    float lpx = max(1.0, float(line_px));
    float band = step(mod(gl_FragCoord.y, lpx * 2.0), lpx);
    BASE_COLOR = vec4(albedo.rgb, clamp(albedo.a * 0.6 + rim_light * 0.4, 0.0, 1.0));
    METALNESS = metallic;
    ROUGHNESS = roughness;
    EMISSIVE_COLOR = emission * emission_energy + rim.rgb * (0.8 * rim_light) + lines.rgb * (0.08 * band);
}
