// The station window's sky: the region's nebula wrapped around the view direction, with a
// field of small stars hashed from the direction.
float hash3(vec3 p)
{
    p = fract(p * 0.3183099 + 0.1);
    p *= 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

void MAIN()
{
    vec3 d = normalize(VAR_WORLD_POSITION - CAMERA_POSITION);
    vec2 uv = vec2(atan(d.x, -d.z) / 6.2831853 + 0.5, acos(clamp(d.y, -1.0, 1.0)) / 3.1415927);
    vec3 sky = texture(nebula, uv).rgb * nebula_energy;
    vec3 cell = floor(d * 420.0);
    float s = hash3(cell);
    float star = step(1.0 - 0.004 * star_density, s) * (0.6 + 0.4 * hash3(cell + 7.0));
    BASE_COLOR = vec4(0.0, 0.0, 0.0, 1.0);
    EMISSIVE_COLOR = sky + star_color.rgb * star;
}
