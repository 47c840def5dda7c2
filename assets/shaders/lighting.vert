// Lighting shader, vertex stage: a plain pass-through of position,
// texture coordinates and the sprite colour (which carries the cell tint).
void main()
{
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_FrontColor = gl_Color;
}
