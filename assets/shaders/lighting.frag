// Lighting shader, fragment stage: light falls off around lightPos.
// x and y are normalised separately, so the lit area keeps the window shape;
// the attenuation enters squared, and alpha is never touched by the light.
uniform sampler2D texture;
uniform vec2 resolution;
uniform vec2 lightPos;

void main()
{
    vec4 pixel = texture2D(texture, gl_TexCoord[0].xy);
    vec2 pos = vec2(gl_FragCoord.x / resolution.x, 1.0 - gl_FragCoord.y / resolution.y);
    vec2 d = pos - vec2(lightPos.x / 320.0, lightPos.y / 400.0);
    float l = length(d) * 10.1;
    float atten = min(1.0, 20.0 / (1.0 + 2.0 * 1.0 + 1.8 * l * l));
    gl_FragColor = vec4(gl_Color.rgb * pixel.rgb * atten * atten, gl_Color.a * pixel.a);
}
