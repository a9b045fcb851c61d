/*
 * Draws the list on the GPU, with one program for coloured triangles and one for text taken from a
 * shared mask atlas. Open creates the context and Setup builds the programs, buffers and atlas
 * before the first Render. Each frame uploads all triangles at once, then walks the commands in
 * order, so text and shapes cover each other as the list says. DrawText gets its masks from the
 * cache and their places in the atlas from Place. The end of the frame lets old runs go from both.
 */
#include "host/web/WebGlCanvas.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "host/platform/Log.h"

namespace host {

namespace {

constexpr const char* kCanvas = "#game";
constexpr int kAtlasSide = 2048;

// Maps world pixels to clip space, -1 to 1: on a surface 800 wide, x = 400 becomes 0. Both have y
// pointing up, so nothing is flipped.
const char* kColourVertex = R"(#version 300 es
in vec2 aPos; in vec4 aColour; uniform vec2 uSize; out vec4 vColour;
void main() { gl_Position = vec4(aPos / uSize * 2.0 - 1.0, 0.0, 1.0); vColour = aColour; })";
const char* kColourFragment = R"(#version 300 es
precision mediump float; in vec4 vColour; out vec4 colour;
void main() { colour = vColour; })";
const char* kTextVertex = R"(#version 300 es
in vec2 aPos; in vec2 aUv; in vec4 aColour; uniform vec2 uSize; out vec2 vUv; out vec4 vColour;
void main() { gl_Position = vec4(aPos / uSize * 2.0 - 1.0, 0.0, 1.0); vUv = aUv; vColour = aColour; })";
// The atlas has a single channel, read as r; the mask scales the colour's alpha and leaves its rgb
// alone.
const char* kTextFragment = R"(#version 300 es
precision mediump float; in vec2 vUv; in vec4 vColour; uniform sampler2D uMask; out vec4 colour;
void main() { colour = vec4(vColour.rgb, vColour.a * texture(uMask, vUv).r); })";

// Returns 0 on failure, with the driver's message logged. 0 is never a valid shader name, so
// callers can test for it.
GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("[WebGlCanvas] A shader did not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so this just marks them; they are freed along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        Log::Error("[WebGlCanvas] The shaders did not link");
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Size, stride and offset are counted in floats and turned into bytes here: a stride of 8 and an
// offset of 2 become 32 and 8. The vertex array and its buffer must be bound beforehand, since the
// call records both.
void Attribute(GLuint program, const char* name, int size, int stride, int offset) {
    GLint at = glGetAttribLocation(program, name);
    // The location is -1 when the program has no such active attribute; there is nothing to set
    // then.
    if (at < 0) return;
    glEnableVertexAttribArray(static_cast<GLuint>(at));
    glVertexAttribPointer(static_cast<GLuint>(at), size, GL_FLOAT, GL_FALSE, stride * 4,
                          reinterpret_cast<const void*>(static_cast<intptr_t>(offset * 4)));
}

}  // namespace

std::unique_ptr<WebGlCanvas> WebGlCanvas::Open(const WebFonts& fonts) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_TRUE;  // the page may read the picture back (tests, sharing)
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    // Valid handles are positive. A null result sends Surface::Open on to the 2D canvas.
    if (context <= 0) return nullptr;
    std::unique_ptr<WebGlCanvas> canvas(new WebGlCanvas(fonts, static_cast<int>(context)));
    // The object already owns the context, so a failed setup destroys it on the way out.
    if (!canvas->Setup()) return nullptr;
    return canvas;
}

WebGlCanvas::WebGlCanvas(const WebFonts& fonts, int context) : context_(context), masks_(fonts) {}

WebGlCanvas::~WebGlCanvas() {
    // Buffers, textures and programs belong to the context and go with it.
    emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
}

bool WebGlCanvas::Setup() {
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    colourProgram_ = Link(kColourVertex, kColourFragment);
    textProgram_ = Link(kTextVertex, kTextFragment);
    if (colourProgram_ == 0 || textProgram_ == 0) return false;
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &textBuffer_);

    glGenVertexArrays(1, &colourVao_);
    glBindVertexArray(colourVao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The index buffer binding is part of the vertex array's state, so it has to be made while
    // colourVao_ is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    Attribute(colourProgram_, "aPos", 2, 6, 0);
    Attribute(colourProgram_, "aColour", 4, 6, 2);

    glGenVertexArrays(1, &textVao_);
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    Attribute(textProgram_, "aPos", 2, 8, 0);
    Attribute(textProgram_, "aUv", 2, 8, 2);
    Attribute(textProgram_, "aColour", 4, 8, 4);
    // Unbound so that later buffer bindings cannot alter textVao_.
    glBindVertexArray(0);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSide, kAtlasSide, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Mask rows are tightly packed single bytes. With the default alignment of 4, a row 13 bytes
    // wide would be read as 16 and the picture would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);

    // glUniform1i acts on the program in use, so this comes first. The mask sampler reads unit 0,
    // the one DrawText binds the atlas to.
    glUseProgram(textProgram_);
    glUniform1i(glGetUniformLocation(textProgram_, "uMask"), 0);
    colourSize_ = glGetUniformLocation(colourProgram_, "uSize");
    textSize_ = glGetUniformLocation(textProgram_, "uSize");
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return glGetError() == GL_NO_ERROR;
}

// Packs runs left to right on shelves, each as tall as its tallest run. An id that already has a
// slot is returned without an upload. Space left by dropped runs is not reused until the atlas
// starts again.
const WebGlCanvas::Slot* WebGlCanvas::Place(uint64_t id, const TextMask& mask) {
    if (auto it = slots_.find(id); it != slots_.end()) return &it->second;
    // Each run goes up with a blank border of one pixel, so filtering at its edges never reaches
    // a neighbour, nor what an earlier run left there.
    int w = mask.width + 2, h = mask.height + 2;
    // With its border such a run can never fit, so a mask may be at most 2046 pixels on a side.
    // The caller skips the run.
    if (w > kAtlasSide || h > kAtlasSide) return nullptr;
    // At shelfX_ = 2000 a run 100 wide would end at 2100, past 2048, so it opens a new shelf below
    // the tallest run of this one.
    if (shelfX_ + w > kAtlasSide) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kAtlasSide) {
        // Full: start again; what is still drawn is uploaded anew as it comes.
        slots_.clear();
        shelfX_ = shelfY_ = shelfHeight_ = 0;
    }
    // Zeroed first, which makes the border blank; the rows are then copied in one pixel down and
    // right. A mask 10 wide has w = 12, and its first row starts at 13.
    upload_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = 0; y < mask.height; ++y)
        std::copy_n(mask.coverage.begin() + static_cast<ptrdiff_t>(y) * mask.width, mask.width,
                    upload_.begin() + static_cast<ptrdiff_t>(y + 1) * w + 1);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, upload_.data());
    // The slot describes the mask without its border, so the quads show none of it.
    Slot slot{shelfX_ + 1, shelfY_ + 1, mask.width, mask.height};
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return &(slots_[id] = slot);
}

void WebGlCanvas::Scissor(const DrawCommand& cmd) {
    if (!cmd.clip) {
        // The scissor stays set between draws, so a command without a clip has to turn off the
        // previous one's.
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // World pixels have their origin at the bottom left, as the scissor does.
    const Rect& c = *cmd.clip;
    // A pixel belongs to the clip when its centre does: an edge at 10.5 starts at pixel 10, one at
    // 10.6 at pixel 11. Clips that share an edge thus neither overlap nor leave a gap.
    int x0 = static_cast<int>(std::ceil(c.xMin() - 0.5f)), y0 = static_cast<int>(std::ceil(c.yMin() - 0.5f));
    int x1 = static_cast<int>(std::ceil(c.xMax() - 0.5f)), y1 = static_cast<int>(std::ceil(c.yMax() - 0.5f));
    glEnable(GL_SCISSOR_TEST);
    // A negative size is an error to GL; clamped to 0, an empty clip simply draws nothing.
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void WebGlCanvas::DrawText(const DrawList& list, const DrawCommand& cmd, int width, int height) {
    const TextCommand& text = list.texts[cmd.text];
    int px = static_cast<int>(std::lround(text.pixelSize));
    if (px < 1) return;
    float scale = text.pixelSize / static_cast<float>(px);
    // Unscaled, at 0 degrees across is (1, 0) and down is (0, -1); at 90 degrees they are (0, 1)
    // and (1, 0).
    float rad = text.rotation * 3.14159265f / 180.0f;
    // Along a run and down its lines, in world space (y up), turned counter-clockwise.
    Vec2 across{std::cos(rad) * scale, std::sin(rad) * scale},
        down{std::sin(rad) * scale, -std::cos(rad) * scale};
    quads_.clear();
    for (const TextRun& run : text.runs) {
        uint64_t id = 0;
        const TextMask* mask = masks_.Get(run.text, px, text.bold, &id);
        if (mask == nullptr) continue;
        const Slot* slot = Place(id, *mask);
        if (slot == nullptr) continue;
        Vec2 origin = run.position;
        // On whole pixels each texel lands on exactly one pixel, so linear filtering does not blur
        // the text. Turned or scaled text gains nothing from this and keeps its exact position.
        if (text.rotation == 0 && scale == 1) origin = {std::round(origin.x), std::round(origin.y)};
        auto mw = static_cast<float>(mask->width), mh = static_cast<float>(mask->height);
        Vec2 corners[4] = {origin, origin + across * mw, origin + down * mh,
                           origin + across * mw + down * mh};
        float u0 = static_cast<float>(slot->x) / kAtlasSide, v0 = static_cast<float>(slot->y) / kAtlasSide;
        float u1 = static_cast<float>(slot->x + slot->width) / kAtlasSide;
        float v1 = static_cast<float>(slot->y + slot->height) / kAtlasSide;
        // In the order of corners: top left, top right, bottom left, bottom right. The mask's top
        // row has the smaller v.
        float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
        // Two triangles sharing the diagonal from corner 1 to corner 2. Each run adds 6 vertices
        // of 8 floats, matching the layout set for textVao_.
        for (int k : {0, 1, 2, 1, 3, 2}) {
            quads_.insert(quads_.end(), {corners[k].x, corners[k].y, uv[k][0], uv[k][1], run.color.r,
                                         run.color.g, run.color.b, run.color.a});
        }
    }
    if (quads_.empty()) return;
    glUseProgram(textProgram_);
    glUniform2f(textSize_, static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(float)), quads_.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size() / 8));
}

// The GPU repaints the whole frame; the damage is for surfaces that paint by hand.
void WebGlCanvas::Render(const DrawList& list, int width, int height, const std::vector<Rect>&) {
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(kCanvas, &cw, &ch);
    // Setting a canvas's size clears it and rebuilds its storage even if the size is the same, so
    // it is done on a change only.
    if (cw != width || ch != height) emscripten_set_canvas_element_size(kCanvas, width, height);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor, and the last frame may have left one on; the clear would then
    // miss the rest of the canvas.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    vertices_.clear();
    vertices_.reserve(list.vertices.size() * 6);
    for (const Vertex& v : list.vertices)
        vertices_.insert(vertices_.end(),
                         {v.position.x, v.position.y, v.color.r, v.color.g, v.color.b, v.color.a});
    // The list counts each command's indices from its first vertex; the GPU wants them whole.
    indices_.assign(list.indices.begin(), list.indices.end());
    // With firstVertex = 100, the indices 0, 1, 2 become 100, 101, 102. This works on the copy, so
    // the caller's list keeps its own numbering.
    for (const DrawCommand& cmd : list.commands)
        if (cmd.kind == DrawKind::Triangles)
            for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount && i < indices_.size(); ++i)
                indices_[i] += cmd.firstVertex;
    // Bound before the index buffer, whose binding would otherwise go to another vertex array.
    glBindVertexArray(colourVao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);

    for (const DrawCommand& cmd : list.commands) {
        Scissor(cmd);
        if (cmd.kind == DrawKind::Text) {
            DrawText(list, cmd, width, height);
            continue;
        }
        if (cmd.indexCount == 0) continue;
        // Set again for each command, since a text command in between switches program and vertex
        // array.
        glUseProgram(colourProgram_);
        glUniform2f(colourSize_, static_cast<float>(width), static_cast<float>(height));
        glBindVertexArray(colourVao_);
        // The last argument is a byte offset into the index buffer, 4 bytes to an index:
        // firstIndex 30 starts at byte 120.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<intptr_t>(cmd.firstIndex) * 4));
    }
    glBindVertexArray(0);
    // Runs after all draws, when no mask pointer is in use. A dropped run that returns gets a new
    // id, so its old slot could never be found again and is erased with it.
    masks_.EndFrame([this](uint64_t id) { slots_.erase(id); });
}

}  // namespace host
