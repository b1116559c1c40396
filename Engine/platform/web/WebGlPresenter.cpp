/*
 * Draws a list of textured quads with WebGL 2, where neighbouring quads with the same texture
 * share a draw call. Create sets up one program, one vertex layout and a fixed index buffer and
 * leaves them bound, and Draw relies on that state. Vertices gather in _vertices until the texture
 * changes or the batch is full, then Flush sends them. Uploads are cached by texture id and swept
 * at intervals once their pictures are gone.
 */
#include "Engine/platform/web/WebGlPresenter.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Engine/core/Log.h"

namespace engine::web {

namespace {

constexpr int kMaxQuadsPerBatch = 16384;  // 16-bit indices
constexpr uint64_t kSweepEveryFrames = 120;

// Maps 0 to uSize onto clip space's -1 to 1: with a width of 800, x = 200 lands at -0.5.
const char* kVertexShader = R"(#version 300 es
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uSize * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
    outColor = texture(uTex, vUv) * vColor;
})";

// A shader that fails to compile is logged but still returned; the failure then stops Create at
// the link check.
GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("WebGL shader: ") + log);
    }
    return s;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

WebGlPresenter::~WebGlPresenter() {
    if (_context) emscripten_webgl_destroy_context(_context);
}

bool WebGlPresenter::Create(const char* canvasSelector, bool keepFrames) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    // No depth or stencil is needed: quads are painted in list order, later ones over earlier
    // ones.
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.preserveDrawingBuffer = keepFrames;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(canvasSelector, &attrs);
    // Emscripten returns zero or a negative error code on failure, so 0 in _context can stand for
    // no context.
    if (ctx <= 0) return false;
    _context = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);

    _program = glCreateProgram();
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    // Locations take effect only at linking, so they are bound before it; the numbers must match
    // the attribute pointers set below.
    glBindAttribLocation(_program, 0, "aPos");
    glBindAttribLocation(_program, 1, "aUv");
    glBindAttribLocation(_program, 2, "aColor");
    glLinkProgram(_program);
    // Attached shaders are only marked for deletion here and live on until the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        Debug::LogError("WebGL: the shader program does not link");
        return false;
    }
    glUseProgram(_program);
    _sizeUniform = glGetUniformLocation(_program, "uSize");
    glUniform1i(glGetUniformLocation(_program, "uTex"), 0);

    glGenVertexArrays(1, &_vao);
    // Stays bound from here on: it records the attribute pointers and the index buffer, which Draw
    // and Flush never bind again.
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    // Offsets follow Vertex: position at 0, texture coordinates at 8, four colour bytes at 16.
    // Normalising turns a byte of 255 into 1.0 in the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));

    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(kMaxQuadsPerBatch) * 6);
    // Each quad is two triangles over its four corners: quad 1 uses 4, 5, 6 and 4, 6, 7. The
    // pattern never changes, so it is uploaded once.
    for (int q = 0; q < kMaxQuadsPerBatch; ++q)
        for (int i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(q * 4 + i));
    glGenBuffers(1, &_ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);

    // Solid quads sample one white texel.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this the texture would be incomplete
    // and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glEnable(GL_BLEND);
    // Alpha has its own source factor so that it is not multiplied by itself: 0.5 drawn over 1
    // leaves 1, where GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return true;
}

// Returns the cached GL texture while size, version and smoothing all match, else uploads the
// pixels; 0 means the texture cannot be drawn.
unsigned WebGlPresenter::TextureFor(const std::shared_ptr<const Texture>& tex) {
    if (tex->width <= 0 || tex->height <= 0) return 0;
    if (auto it = _textures.find(tex->id); it != _textures.end()) {
        const Upload& up = it->second;
        if (up.width == tex->width && up.height == tex->height && up.version == tex->version &&
            up.smooth == tex->smooth)
            return up.texture;
    }
    const std::vector<uint8_t>& pixels = tex->Pixels();
    // GL reads width × height × 4 bytes from the pointer, so a shorter buffer must be turned away
    // before the upload.
    if (pixels.size() < static_cast<size_t>(tex->width) * tex->height * 4) return 0;
    Upload& up = _textures[tex->id];
    const bool sameShape = up.texture && up.width == tex->width && up.height == tex->height;
    if (!up.texture) glGenTextures(1, &up.texture);
    glBindTexture(GL_TEXTURE_2D, up.texture);
    // With the size unchanged the existing storage is refilled; a new size needs new storage.
    if (sameShape) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tex->width, tex->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Set on every upload, since smoothing can change while the size stays the same.
    const GLint filter = tex->smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    up.width = tex->width;
    up.height = tex->height;
    up.version = tex->version;
    up.smooth = tex->smooth;
    // Held weakly, so the cache does not keep a picture alive; its expiry is what
    // DropUnusedTextures looks for.
    up.source = tex;
    // The GPU has its own copy now; a picture that can be decoded again lets go of its own.
    tex->DropPixels();
    return up.texture;
}

void WebGlPresenter::Flush(unsigned texture) {
    // Covers an empty list and the first texture change of a frame, when nothing has been gathered
    // yet.
    if (_vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture ? texture : _white);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(Vertex)),
                 _vertices.data(), GL_STREAM_DRAW);
    // Four vertices make six indices: 100 quads are 400 vertices and 600 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    _vertices.clear();
}

void WebGlPresenter::DropUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Unless Create was told to keep frames, this must run before control returns to the browser,
// which may clear the buffer once it is shown.
bool WebGlPresenter::ReadPixels(PixelImage& out, int width, int height) {
    if (!_context || width <= 0 || height <= 0) return false;
    PixelImage rows(width, height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.pixels.data());
    // GL's rows start at the bottom; the picture's at the top. The screen is opaque.
    out = PixelImage(width, height);
    const size_t stride = static_cast<size_t>(width) * 4;
    // Row y comes from row height - 1 - y: with three rows, the top one is GL's row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.pixels.data() + static_cast<size_t>(height - 1 - y) * stride, stride,
                    out.pixels.data() + static_cast<size_t>(y) * stride);
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return true;
}

void WebGlPresenter::Draw(const DrawList& list, int width, int height) {
    if (!_context) return;
    glViewport(0, 0, width, height);
    const Color c = list.clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The list is in its own pixels, y up, as GL's clip space is.
    const float w = static_cast<float>(list.width > 0 ? list.width : width);
    const float h = static_cast<float>(list.height > 0 ? list.height : height);
    glUniform2f(_sizeUniform, w, h);

    unsigned current = 0;
    for (const DrawQuad& q : list.quads) {
        unsigned t = 0;
        if (q.texture) {
            // An upload here may rebind the texture while older quads still wait; Flush binds its
            // own, so they are unaffected.
            t = TextureFor(q.texture);
            if (!t) continue;  // an unusable texture draws nothing rather than a white box
        }
        // Checked before the quad is added, so a batch never exceeds the index buffer.
        if (t != current || _vertices.size() >= static_cast<size_t>(kMaxQuadsPerBatch) * 4) {
            Flush(current);
            current = t;
        }
        for (const DrawVertex& v : q.v)
            _vertices.push_back(
                {v.x, v.y, v.u, v.v, Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)});
    }
    // The last batch has no texture change after it to send it.
    Flush(current);
    if (++_frames % kSweepEveryFrames == 0) DropUnusedTextures();
}

}  // namespace engine::web
