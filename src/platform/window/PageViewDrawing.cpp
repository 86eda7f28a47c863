/*
 * Decides once, before any page view exists, whether Qt Quick should draw with its software
 * backend. It makes a throwaway OpenGL context on an offscreen surface, reads the renderer name,
 * and matches that name against known software rasterizers. drawPageViewWithoutSoftwareOpenGl
 * chains these steps, and it does nothing when QT_QUICK_BACKEND is set.
 */
#include "platform/window/PageViewDrawing.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <algorithm>
#include <array>
#include <string>

namespace tavimo {
namespace {

// The renderer's name, or nothing when no OpenGL context can be made current at all.
std::string openGlRenderer() {
    QOpenGLContext context;
    if (!context.create()) return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    // A context that exists but cannot be made current on a valid surface counts as no OpenGL at
    // all, so the caller falls back to software.
    if (!surface.isValid() || !context.makeCurrent(&surface)) return {};
    const auto* name = context.functions()->glGetString(GL_RENDERER);
    // glGetString may return null; the name is copied while the context is still current, and the
    // context and surface are destroyed on return.
    std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
    context.doneCurrent();
    return renderer;
}

}  // namespace

bool isSoftwareRenderer(std::string_view renderer) {
    // Latin-1 maps each byte to one character, so any byte string can be matched without a
    // decoding failure.
    const QString name =
        QString::fromLatin1(renderer.data(), static_cast<qsizetype>(renderer.size()));
    // Mesa's rasterizers, Windows' own 1.1 fallback and its driver-less adapter.
    static constexpr std::array<const char*, 6> kSoftware = {
        "llvmpipe",    "softpipe",
        "swrast",      "software rasterizer",
        "gdi generic", "microsoft basic render"};
    // A case-insensitive substring test, so a name like "LLVMPIPE (x86_64)" matches "llvmpipe".
    return std::any_of(kSoftware.begin(), kSoftware.end(), [&](const char* software) {
        return name.contains(QLatin1String(software), Qt::CaseInsensitive);
    });
}

bool onlySoftwareOpenGl() {
    // An empty name, from no usable context or a null renderer string, is treated as software.
    const std::string renderer = openGlRenderer();
    return renderer.empty() || isSoftwareRenderer(renderer);
}

void drawPageViewWithoutSoftwareOpenGl() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return;
    if (onlySoftwareOpenGl()) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

}  // namespace tavimo
