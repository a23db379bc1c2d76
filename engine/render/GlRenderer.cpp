/*
 * Draws a FrameDrawList with OpenGL, on the desktop or as WebGL 2, and keeps GPU copies of the
 * meshes and textures it meets. Draw and Capture each choose a frame buffer and hand over to
 * DrawFrame, which runs the camera passes (clear, sky, opaque, transparent, overlays) and then the
 * top overlays. Meshes and textures are uploaded when first drawn and again when their version
 * changes, and DrawFrame evicts stale ones. A GL context must be current for construction, drawing
 * and destruction alike. GL state carries over from one step to the next, so the order of calls
 * matters.
 */
#include "engine/render/GlRenderer.h"

#ifdef HOPPING_WEB
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#endif

#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

namespace {
// The attribute locations must match those set in Upload: 0 to 2 come from the mesh, 3 to 6 are
// the columns of the instance's model matrix and 7 is its colour. Normals go through the inverse
// transpose, which keeps them perpendicular to the surface under uneven scaling.
const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uUvScaleOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vec2 uv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);  // mesh coordinates start at the bottom of the image
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

// Ambient light blends by the normal's height: facing up takes the sky colour, sideways half of
// each, down the ground colour. A zero normal, as Upload writes for a mesh without normals, counts
// as up, and back faces turn their normal round so that both sides are lit. Emission is added
// after lighting but before fog. With fog from 30 to 120, a point 75 away is (75 - 30) / 90 = half
// fog; alpha is not fogged.
const char* kMeshFs = R"(in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * uColor * vColor;
    vec3 c = base.rgb;
    if (uLit == 1) {
        vec3 n = vNormal;
        n = dot(n, n) > 1e-12 ? normalize(n) : vec3(0.0, 1.0, 0.0);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        c = c * (ambient + uLightColor * diffuse);
    }
    c += uEmission;
    if (uFog.z > 0.5) {
        float f = clamp((length(vWorld - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        c = mix(c, uFogColor, f);
    }
    fragColor = vec4(c, base.a);
}
)";

// Needs no vertex data: vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole screen.
const char* kSkyVs = R"(out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient follows the height of the view direction, found by taking the pixel back to the far
// plane and subtracting the camera position. Orthographic rays all share one direction, so there
// the height on the screen is used instead, from 0 at the bottom to 1 at the top.
const char* kSkyFs = R"(in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform int uOrtho;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    float t;
    if (uOrtho == 1) {
        t = vNdc.y * 0.5 + 0.5;
    } else {
        vec4 p = uInvViewProj * vec4(vNdc, 1.0, 1.0);
        t = normalize(p.xyz / p.w - uCamPos).y;
    }
    vec3 c = mix(uHorizon, uTop, smoothstep(0.0, 0.7, t));
    c = mix(c, uHorizon * 0.92, smoothstep(0.0, -0.4, t));
    fragColor = vec4(c, 1.0);
}
)";

// Positions are pixels from the bottom-left corner: on a screen 800 wide, x = 200 becomes 200 /
// 800 * 2 - 1 = -0.5. Unlike the mesh shader this one does not flip v, so v = 0 is the first row
// of the texture data.
const char* kOverlayVs = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kOverlayFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = texture(uTex, vUv) * vColor; }
)";

// The shaders are written once in the language common to desktop GLSL 3.30 and GLSL ES 3.00 (WebGL 2);
// only the first lines differ.
#ifdef HOPPING_WEB
const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* kShaderHeader = "#version 330 core\n";
#endif

GLuint Compile(GLenum kind, const char* src, const char* name) {
    GLuint s = glCreateShader(kind);
    // GL joins the two strings into one source; the header comes first because #version must
    // precede everything else in a shader.
    const char* parts[2] = {kShaderHeader, src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        LogError(std::string("Renderer: shader ") + name + " failed: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const char* name) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f)
        return 0;
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion here; GL frees it together with
    // the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        LogError(std::string("Renderer: program ") + name + " failed: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLint U(GLuint program, const char* name) {
    // Gives -1 for a uniform that the linker dropped as unused, and the glUniform calls ignore
    // that location. Those calls write to the program in use, so glUseProgram has to come before
    // them.
    return glGetUniformLocation(program, name);
}
void SetColor3(GLuint p, const char* n, Color c) {
    glUniform3f(U(p, n), c.r, c.g, c.b);
}

GLuint MakeSampler(GLint wrap, GLint filter) {
    GLuint s;
    glGenSamplers(1, &s);
    // A bound sampler overrides the texture's own settings. The drawing relies on that: only mip
    // level 0 is uploaded, and with the default minifying filter, which wants mipmaps, such a
    // texture would be incomplete.
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
    return s;
}
} // namespace

GlRenderer::GlRenderer() {
    m_MeshProgram = Link(kMeshVs, kMeshFs, "mesh");
    m_SkyProgram = Link(kSkyVs, kSkyFs, "sky");
    m_OverlayProgram = Link(kOverlayVs, kOverlayFs, "overlay");
    // A single failed program clears the flag. The set-up below runs regardless, and the
    // destructor may still delete the failed ones, as GL ignores program 0.
    m_Ok = m_MeshProgram && m_SkyProgram && m_OverlayProgram;

    // Must exist before the first Upload, which records this buffer in each mesh's vertex array.
    m_InstanceBuffer = NewBuffer();
    glGenVertexArrays(1, &m_EmptyVao);
    glGenVertexArrays(1, &m_OverlayVao);
    m_OverlayBuffer = NewBuffer();
    // The vertex array remembers the layout and the buffer bound at each glVertexAttribPointer
    // call, so DrawOverlay only has to bind it and refill the buffer.
    glBindVertexArray(m_OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_OverlayBuffer);
    const GLsizei stride = sizeof(OverlayVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);

    // Stands in for a missing or unusable texture: the shaders multiply by the texel, so white
    // leaves the colour as it is.
    const uint8_t white[4] = {255, 255, 255, 255};
    m_WhiteTexture = NewTexture();
    glBindTexture(GL_TEXTURE_2D, m_WhiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    for (int smooth = 0; smooth < 2; ++smooth) {
        GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        m_SamplerRepeat[smooth] = MakeSampler(GL_REPEAT, filter);
        m_SamplerClamp[smooth] = MakeSampler(GL_CLAMP_TO_EDGE, filter);
    }
}

// The context that made these objects must still be current. Textures keep their old gpuId
// afterwards, which is why TextureId checks ownership instead of trusting a nonzero id.
GlRenderer::~GlRenderer() {
    for (void*& f : m_Fences)
        if (f)
            glDeleteSync(static_cast<GLsync>(f));
    for (auto& [id, g] : m_Meshes) {
        glDeleteVertexArrays(1, &g.vao);
        DeleteBuffer(g.vbo);
        DeleteBuffer(g.ebo);
    }
    DeleteBuffer(m_InstanceBuffer);
    DeleteBuffer(m_OverlayBuffer);
    glDeleteVertexArrays(1, &m_EmptyVao);
    glDeleteVertexArrays(1, &m_OverlayVao);
    DeleteTexture(m_WhiteTexture);
    for (auto& [id, tex] : m_Textures)
        DeleteTexture(id);
    glDeleteSamplers(2, m_SamplerRepeat);
    glDeleteSamplers(2, m_SamplerClamp);
    glDeleteProgram(m_MeshProgram);
    glDeleteProgram(m_SkyProgram);
    glDeleteProgram(m_OverlayProgram);
}

// Returns the GPU copy of a mesh, refreshed if needed. Copies are keyed by the mesh's id and
// compared by version, so a change to the vertices shows only once the version changes too.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& g = m_Meshes[mesh.Id()];
    // Marked before the early return, so that an unchanged mesh that is still being drawn does not
    // look unused to EvictUnused.
    g.lastFrame = m_Frame;
    if (g.vao && g.version == mesh.Version())
        return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        g.vbo = NewBuffer();
        g.ebo = NewBuffer();
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // The attributes set from here on read the shared instance buffer, whose contents DrawPass
        // replaces for each batch. A mat4 takes four attribute slots of four floats, hence the
        // loop, and a divisor of 1 advances them once per instance instead of once per vertex.
        glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
        const GLsizei istride = sizeof(DrawInstance);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, istride,
                                  reinterpret_cast<void*>(c * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + c, 1);
        }
        glEnableVertexAttribArray(7);
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(offsetof(DrawInstance, color)));
        glVertexAttribDivisor(7, 1);
        // The index buffer binding is stored in the vertex array that is bound, so this has to
        // happen while g.vao is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    }
    const size_t n = mesh.vertices.size();
    // Eight floats per vertex: position, normal, uv. Normals or uvs that are missing or too few
    // stay zero.
    std::vector<float> data(n * 8, 0.f);
    for (size_t i = 0; i < n; ++i) {
        float* d = &data[i * 8];
        d[0] = mesh.vertices[i].x;
        d[1] = mesh.vertices[i].y;
        d[2] = mesh.vertices[i].z;
        if (i < mesh.normals.size()) {
            d[3] = mesh.normals[i].x;
            d[4] = mesh.normals[i].y;
            d[5] = mesh.normals[i].z;
        }
        if (i < mesh.uvs.size()) {
            d[6] = mesh.uvs[i].x;
            d[7] = mesh.uvs[i].y;
        }
    }
    // Also brings back the mesh's own index buffer, so the GL_ELEMENT_ARRAY_BUFFER upload below
    // goes to g.ebo and not to that of another mesh.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(mesh.triangles.size());
    g.version = mesh.Version();
    return g;
}

// Textures and buffers are made and deleted only through these four helpers, which keeps the
// counts in m_Live right; a direct glGen or glDelete call would upset them.
unsigned GlRenderer::NewTexture() {
    unsigned id = 0;
    glGenTextures(1, &id);
    ++m_Live.textures;
    return id;
}

void GlRenderer::DeleteTexture(unsigned id) {
    glDeleteTextures(1, &id);
    --m_Live.textures;
}

unsigned GlRenderer::NewBuffer() {
    unsigned id = 0;
    glGenBuffers(1, &id);
    ++m_Live.buffers;
    return id;
}

void GlRenderer::DeleteBuffer(unsigned id) {
    glDeleteBuffers(1, &id);
    --m_Live.buffers;
}

unsigned GlRenderer::TextureId(const std::shared_ptr<Texture>& t) {
    // The size check keeps glTexImage2D from reading past the pixels: a 2 x 2 texture needs 2 * 2
    // * 4 = 16 bytes.
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<size_t>(t->width) * static_cast<size_t>(t->height) * 4)
        return m_WhiteTexture;
    Texture* tex = t.get(); // the GPU fields belong to the renderer
    auto known = m_Textures.find(tex->gpuId);
    // The id alone proves nothing: it may come from another renderer, or GL may have given the
    // number to a different texture since. It counts only if this renderer's entry for it still
    // points at this very texture.
    const bool mine = tex->gpuId && known != m_Textures.end() && known->second.lock() == t;
    if (mine && tex->gpuVersion == tex->version)
        return tex->gpuId;
    if (!mine) {
        tex->gpuId = NewTexture();
        // Held weakly, so the renderer does not keep a texture alive; EvictGoneTextures notices
        // when it has gone.
        m_Textures[tex->gpuId] = t;
    }
    glBindTexture(GL_TEXTURE_2D, tex->gpuId);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->rgba.data());
    tex->gpuVersion = tex->version;
    return tex->gpuId;
}

void GlRenderer::DrawSky(const FrameDrawList& frame, const CameraPass& pass) {
    glUseProgram(m_SkyProgram);
    Mat4 inv = (pass.projection * pass.view).Inverse();
    glUniformMatrix4fv(U(m_SkyProgram, "uInvViewProj"), 1, GL_FALSE, inv.m);
    glUniform3f(U(m_SkyProgram, "uCamPos"), pass.position.x, pass.position.y, pass.position.z);
    glUniform1i(U(m_SkyProgram, "uOrtho"), pass.camera && pass.camera->orthographic ? 1 : 0);
    SetColor3(m_SkyProgram, "uTop", frame.environment.skyTop);
    SetColor3(m_SkyProgram, "uHorizon", frame.environment.skyHorizon);
    // The sky fills the screen without testing or writing depth, so everything drawn after it
    // lands in front. DrawPass turns both back on before its batches.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_EmptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++m_DrawCalls;
}

void GlRenderer::DrawPass(const FrameDrawList& frame, const CameraPass& pass) {
    switch (pass.clearFlags) {
    case ClearFlags::Sky:
        // glClear leaves the depth buffer alone while depth writes are off, so each clearing case
        // turns them on first. The colour needs no clearing here because the sky covers every
        // pixel.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSky(frame, pass);
        break;
    case ClearFlags::SolidColor:
        glDepthMask(GL_TRUE);
        glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ClearFlags::DepthOnly:
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps colour and depth, so this pass is hidden by what earlier passes drew nearer to the
    // viewer.
    case ClearFlags::Nothing:
        break;
    }

    const RenderEnvironment& env = frame.environment;
    const GLuint p = m_MeshProgram;
    glUseProgram(p);
    Mat4 vp = pass.projection * pass.view;
    glUniformMatrix4fv(U(p, "uViewProj"), 1, GL_FALSE, vp.m);
    glUniform3f(U(p, "uLightDir"), env.lightDirection.x, env.lightDirection.y, env.lightDirection.z);
    SetColor3(p, "uLightColor", env.lightColor * env.lightIntensity);
    SetColor3(p, "uAmbientSky", env.ambientSky);
    SetColor3(p, "uAmbientGround", env.ambientGround);
    glUniform3f(U(p, "uCamPos"), pass.position.x, pass.position.y, pass.position.z);
    // Orthographic passes are drawn without fog, whatever the environment says.
    bool fog = env.fog && !(pass.camera && pass.camera->orthographic);
    glUniform3f(U(p, "uFog"), env.fogStart, env.fogEnd, fog ? 1.f : 0.f);
    SetColor3(p, "uFogColor", env.fogColor);
    glUniform1i(U(p, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    // Looked up once per pass, because the loop below sets them for every batch.
    const GLint uColor = U(p, "uColor"), uEmission = U(p, "uEmission"), uLit = U(p, "uLit"),
                uUv = U(p, "uUvScaleOffset");

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Triangles whose corners run clockwise on the screen are front faces. Culling and the
    // shader's gl_FrontFacing both depend on this.
    glFrontFace(GL_CW);
    glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
    // Opaque batches go first and write depth. Transparent ones then blend over them, still hidden
    // by nearer opaque surfaces but not hiding each other, so their order in the list decides how
    // they mix.
    for (int transparent = 0; transparent < 2; ++transparent) {
        const std::vector<DrawBatch>& list = transparent ? pass.transparent : pass.opaque;
        if (transparent) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage adds up: 0.5 over an opaque 1 gives 0.5 +
            // 1 * 0.5 = 1, where the colour factors would give 0.5 * 0.5 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        for (const DrawBatch& b : list) {
            if (b.instances.empty() || b.mesh->triangles.empty())
                continue;
            const Material& m = *b.material;
            GpuMesh& g = Upload(*b.mesh);
            Color c = m.GetColor();
            glUniform4f(uColor, c.r, c.g, c.b, c.a);
            Color e =
                m.HasProperty(Material::EmissionId()) ? m.GetColor(Material::EmissionId()) : Color::Black();
            glUniform3f(uEmission, e.r, e.g, e.b);
            glUniform1i(uLit, m.shading == Shading::Lit ? 1 : 0);
            glUniform4f(uUv, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
            glBindTexture(GL_TEXTURE_2D, TextureId(m.mainTexture));
            // Mesh textures repeat, which lets mainTextureScale tile them; index 1 is the smooth
            // filter, also used when there is no texture.
            glBindSampler(0, m_SamplerRepeat[!m.mainTexture || m.mainTexture->smooth ? 1 : 0]);
            if (m.doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            // Upload may have left the mesh's vertex buffer bound, and the instances would then
            // overwrite its vertices.
            glBindBuffer(GL_ARRAY_BUFFER, m_InstanceBuffer);
            // glBufferData gives the buffer new storage each time, so earlier draws still waiting
            // in the driver keep their own instances.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.instances.size() * sizeof(DrawInstance)),
                         b.instances.data(), GL_STREAM_DRAW);
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.instances.size()));
            ++m_DrawCalls;
        }
    }
    // The transparent round left depth writes off; a later depth clear would otherwise do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    for (const OverlayList* o : pass.overlays)
        DrawOverlay(frame, *o);
}

void GlRenderer::DrawOverlay(const FrameDrawList& frame, const OverlayList& list) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_OverlayProgram);
    glUniform2f(U(m_OverlayProgram, "uScreen"), static_cast<float>(frame.width),
                static_cast<float>(frame.height));
    glUniform1i(U(m_OverlayProgram, "uTex"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_OverlayBuffer);
    for (const OverlayBatch& b : list.batches) {
        if (b.vertices.empty())
            continue;
        glBindTexture(GL_TEXTURE_2D, TextureId(b.texture));
        // Overlay textures clamp at the edges, so filtering does not bring in the opposite side of
        // the image.
        glBindSampler(0, m_SamplerClamp[!b.texture || b.texture->smooth ? 1 : 0]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(OverlayVertex)),
                     b.vertices.data(), GL_STREAM_DRAW);
        // Rounds down to whole triangles: 8 vertices draw 6.
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(b.vertices.size() / 3 * 3));
        ++m_DrawCalls;
    }
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawFrame(const FrameDrawList& frame) {
    // Capture comes through here too, so captured frames also advance the counter that the fences
    // and the mesh eviction use.
    ++m_Frame;
    m_DrawCalls = 0;
    EvictGoneTextures();
    glViewport(0, 0, frame.width, frame.height);
    glDepthMask(GL_TRUE);
    // Gives a black picture when there is no camera, or under a first pass that does not clear the
    // colour.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraPass& pass : frame.passes)
        DrawPass(frame, pass);
    for (const OverlayList* o : frame.topOverlays)
        DrawOverlay(frame, *o);
    glBindVertexArray(0);
    // A sampler left on unit 0 would go on overriding the settings of whatever texture is bound
    // there next.
    glBindSampler(0, 0);
    if (m_Frame % 300 == 0)
        EvictUnused();
}

void GlRenderer::EvictUnused() {
    for (auto it = m_Meshes.begin(); it != m_Meshes.end();) {
        // Runs every 300 frames, so a mesh goes at the first check more than 600 frames after its
        // last use: last drawn in frame 100, it stays at 600 (500 frames) and goes at 900 (800).
        // If drawn again later, Upload rebuilds it.
        if (m_Frame - it->second.lastFrame > 600) {
            glDeleteVertexArrays(1, &it->second.vao);
            DeleteBuffer(it->second.vbo);
            DeleteBuffer(it->second.ebo);
            it = m_Meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// A texture that is gone cannot be drawn again, so its GL copy goes at once (a screen change frees many).
void GlRenderer::EvictGoneTextures() {
    for (auto it = m_Textures.begin(); it != m_Textures.end();) {
        if (it->second.expired()) {
            DeleteTexture(it->first);
            it = m_Textures.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Draw(const FrameDrawList& frame) {
#ifdef HOPPING_WEB
    // The browser paces the frames (one per animation frame), and WebGL may not block on a fence.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawFrame(frame);
#else
    // At most kFramesInFlight frames wait in the driver: without a display to pace it (no vsync, an
    // offscreen surface) nothing else stops a fast loop from queueing frames faster than they are drawn.
    GLsync& slot = reinterpret_cast<GLsync&>(m_Fences[m_Frame % kFramesInFlight]);
    if (slot) {
        // The flush bit sends off queued commands, without which the fence might never be reached.
        // The result is not looked at: after a timeout the frame is drawn anyway.
        glClientWaitSync(slot, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull); // one second at most
        glDeleteSync(slot);
        slot = nullptr;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DrawFrame(frame);
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

// Draws the list into a temporary frame buffer of the frame's size and returns its pixels as RGBA,
// top row first. On failure rgba is left as it was.
bool GlRenderer::Capture(const FrameDrawList& frame, std::vector<uint8_t>& rgba) {
    const int w = frame.width, h = frame.height;
    if (w <= 0 || h <= 0)
        return false;
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        DrawFrame(frame);
        std::vector<uint8_t> raw(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Waits until the drawing is finished, so no fence is needed here.
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        rgba.resize(raw.size());
        const size_t row = static_cast<size_t>(w) * 4;
        // GL returns the bottom row first, so the rows are reversed: with h = 3, output row 0
        // comes from raw row 2.
        for (int y = 0; y < h; ++y)
            std::memcpy(&rgba[y * row], &raw[(h - 1 - y) * row], row);
        for (size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255; // screenshots are opaque
    } else {
        LogError("Renderer: the offscreen frame buffer is incomplete");
    }
    // Runs on success and failure alike, so later drawing goes to the default frame buffer again
    // and the temporary objects are released.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
    return ok;
}

} // namespace engine
