/*
 * Picks Qt Quick's software scene graph when this machine's OpenGL is unavailable or
 * software-only, unless `QT_QUICK_BACKEND` already names a backend. The check makes a throwaway
 * context on an offscreen surface, reads GL_RENDERER and matches the lowercased name against known
 * software rasterizers. The choice must be made before any Qt Quick window is created.
 */
#include "platform/PageViewDrawing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace tavimo {
namespace {

// The renderer's name, or nothing when no OpenGL context can be made current at all.
std::string openGlRenderer() {
    QOpenGLContext context;
    // An empty name here is counted as software-only by `onlySoftwareOpenGl`.
    if (!context.create()) return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
    const auto* name = context.functions()->glGetString(GL_RENDERER);
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    context.doneCurrent();
    return renderer;
}

}  // namespace

bool isSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    // Lowercased so that matching ignores case: "LLVMpipe" becomes "llvmpipe" and is found.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa's rasterizers, Windows' own 1.1 fallback and its driver-less adapter.
    static constexpr std::array<std::string_view, 6> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "gdi generic",
        "microsoft basic render"};
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](std::string_view name) {
        return lower.find(name) != std::string::npos;
    });
}

bool onlySoftwareOpenGl() {
    const std::string renderer = openGlRenderer();
    // No usable context counts the same as a software renderer.
    return renderer.empty() || isSoftwareRenderer(renderer);
}

void drawPageViewWithoutSoftwareOpenGl() {
    // A backend set in the environment is left as the user chose it.
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return;
    if (onlySoftwareOpenGl()) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace tavimo
