// The WebGL draw pass. The vertex shader does what the fixed-function pipeline does with
// GL_ARB_point_parameters, and what desktop GL does with a point whose centre leaves the view:
// it drops it, where WebGL would draw its visible part.
#include "webgl_renderer.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include <GLES2/gl2.h>

#include "render_state.h"
#include "sprites.h"

namespace {

// The size as the extension computes it, at the eye-space depth as Mesa takes the distance.
const char *const VERTEX_SHADER = R"(
attribute vec3 position;
attribute vec3 color;
uniform mat4 projection;
uniform mat4 camera;
uniform float pointSize;
uniform vec3 attenuation;
varying vec3 tint;

void main()
{
    vec4 eye = camera * vec4(position, 1.0);
    vec4 clip = projection * eye;
    float d = abs(eye.z);
    float size = pointSize * sqrt(1.0 / (attenuation.x + attenuation.y * d + attenuation.z * d * d));
    gl_PointSize = clamp(size, SMALLEST_SIZE, pointSize);
    bool inView = all(lessThanEqual(abs(clip.xyz), vec3(clip.w)));
    gl_Position = inView ? clip : vec4(0.0, 0.0, 2.0, 1.0);  // past the far plane: dropped whole
    tint = color;
}
)";

// The picture's texel times the particle's colour, alpha 1: what GL_MODULATE gives. The
// filtered texel is rounded to 8 bits first, as Mesa filters an 8-bit texture: where many
// sprites add up, that halves the difference from the desktop's frames. The desktop repeats
// the picture at its edges, so linear filtering there mixes in the opposite edge; WebGL 1
// repeats only pictures whose sides are powers of two, so for any other picture the shader
// wraps and filters by hand, from texels read one at a time.
const char *const FRAGMENT_SHADER = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform vec2 pictureSize;    // texels
uniform bool wrapByHand;     // the picture is read with GL_NEAREST, clamped
varying vec3 tint;

vec3 texelAt(vec2 index)
{
    return texture2D(picture, (mod(index, pictureSize) + 0.5) / pictureSize).rgb;
}

vec3 repeatedLinear(vec2 coord)
{
    vec2 at = coord * pictureSize - 0.5;
    vec2 first = floor(at);
    vec2 weight = at - first;
    vec3 bottom = mix(texelAt(first), texelAt(first + vec2(1.0, 0.0)), weight.x);
    vec3 top = mix(texelAt(first + vec2(0.0, 1.0)), texelAt(first + vec2(1.0, 1.0)), weight.x);
    return mix(bottom, top, weight.y);
}

void main()
{
    vec3 filtered = wrapByHand ? repeatedLinear(gl_PointCoord) : texture2D(picture, gl_PointCoord).rgb;
    vec3 texel = floor(filtered * 255.0 + 0.5) / 255.0;
    gl_FragColor = vec4(texel * tint, 1.0);
}
)";

GLuint program = 0;
GLuint vertexBuffer = 0;
GLuint texture = 0;
GLint positionAttribute = -1;
GLint colorAttribute = -1;

// A driver's log on one line, as every message of the page is: its line breaks become spaces,
// and the last one goes.
void toOneLine(char *log)
{
    size_t length = std::strlen(log);
    while (length > 0 && (log[length - 1] == '\n' || log[length - 1] == ' ')) {
        log[--length] = '\0';
    }
    for (char *c = log; *c != '\0'; ++c) {
        if (*c == '\n') {
            *c = ' ';
        }
    }
}

GLuint compile(GLenum type, const char *source, char *error, size_t errorSize)
{
    char smallest[32];
    std::snprintf(smallest, sizeof smallest, "%.1f", static_cast<double>(SMALLEST_SPRITE_SIZE));
    const char *sources[3] = {"#define SMALLEST_SIZE ", smallest, source};
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[256] = "";
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        toOneLine(log);
        std::snprintf(error, errorSize, "The %s shader does not compile: %s",
                      type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void setMatrix(const char *name, const double matrix[16])
{
    GLfloat values[16];
    for (int i = 0; i < 16; ++i) {
        values[i] = static_cast<GLfloat>(matrix[i]);  // as OpenGL keeps a glMultMatrixd
    }
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, values);
}

// Compiles both shaders and links them into `program`, which it makes current, and finds
// its attributes. Returns false with the compiler's or the linker's reason in `error`.
bool linkProgram(char *error, size_t errorSize)
{
    const GLuint vertexShader = compile(GL_VERTEX_SHADER, VERTEX_SHADER, error, errorSize);
    const GLuint fragmentShader =
        vertexShader == 0 ? 0 : compile(GL_FRAGMENT_SHADER, FRAGMENT_SHADER, error, errorSize);
    if (fragmentShader == 0) {
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[256] = "";
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        toOneLine(log);
        std::snprintf(error, errorSize, "The shaders do not link: %s", log);
        return false;
    }
    glUseProgram(program);
    positionAttribute = glGetAttribLocation(program, "position");
    colorAttribute = glGetAttribLocation(program, "color");
    return true;
}

// The sprites' size and attenuation, and the view's two matrices.
void setUniforms(const double projection[16], const double camera[16])
{
    glUniform1f(glGetUniformLocation(program, "pointSize"), largestDrawnSpriteSize());
    glUniform3fv(glGetUniformLocation(program, "attenuation"), 1, DISTANCE_ATTENUATION);
    setMatrix("projection", projection);
    setMatrix("camera", camera);
    glUniform1i(glGetUniformLocation(program, "picture"), 0);
}

// The picture, in a texture of its own: WebGL has no texture object 0.
void uploadPicture(const RgbImage *picture)
{
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, picture->width, picture->height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 picture->pixels);
    // WebGL 1 repeats, and filters linearly with repeating, only pictures whose sides are
    // powers of two; the fragment shader does both for any other.
    const bool powersOfTwo =
        (picture->width & (picture->width - 1)) == 0 && (picture->height & (picture->height - 1)) == 0;
    const GLint filter = powersOfTwo ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (!powersOfTwo) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glUniform2f(glGetUniformLocation(program, "pictureSize"), static_cast<GLfloat>(picture->width),
                static_cast<GLfloat>(picture->height));
    glUniform1i(glGetUniformLocation(program, "wrapByHand"), powersOfTwo ? 0 : 1);
}

// The buffer that the pool is copied into every frame, read as the two attributes.
void makeVertexBuffer()
{
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glVertexAttribPointer(static_cast<GLuint>(positionAttribute), 3, GL_FLOAT, GL_FALSE, sizeof(Particle),
                          reinterpret_cast<const void *>(offsetof(Particle, position)));
    glVertexAttribPointer(static_cast<GLuint>(colorAttribute), 3, GL_FLOAT, GL_FALSE, sizeof(Particle),
                          reinterpret_cast<const void *>(offsetof(Particle, color)));
    glEnableVertexAttribArray(static_cast<GLuint>(positionAttribute));
    glEnableVertexAttribArray(static_cast<GLuint>(colorAttribute));
}

}  // namespace

bool initWebGlRenderer(const RgbImage *picture, int width, int height, const double projection[16],
                       const double camera[16], char *error, size_t errorSize)
{
    if (!linkProgram(error, errorSize)) {
        return false;
    }
    setUniforms(projection, camera);
    uploadPicture(picture);
    makeVertexBuffer();
    glViewport(0, 0, width, height);
    setClearColour();
    enableAdditiveBlending();
    return true;
}

void drawParticlesWebGl(const Particle *pool, int count)
{
    clearFrame();
    // The pool itself is the vertex data, uploaded again every frame.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Particle)) * count, pool, GL_STREAM_DRAW);
    glDrawArrays(GL_POINTS, 0, count);
}
