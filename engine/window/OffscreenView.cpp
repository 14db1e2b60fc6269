/*
 * Opens a drawing target that needs no window, then draws worlds into it and saves them as PNG.
 * open() builds up in a fixed order: display, context, frame buffer object, renderer. Each step
 * needs the one before, and a failure returns null with a reason. draw() and screenshot() go
 * through makeCurrent(), which selects the context and the frame buffer again, so other GL work in
 * between does no harm. The destructor takes the same things down in reverse.
 */
#include "engine/window/OffscreenView.h"

#include "engine/window/GlRenderer.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace nh {

namespace {

// eglGetError reports the latest EGL call, so this must run straight after the one that failed.
std::string eglFailure(const char* what) { return std::string(what) + " failed (EGL error " + std::to_string(eglGetError()) + ")"; }

}  // namespace

std::unique_ptr<OffscreenView> OffscreenView::open(int width, int height, std::string& why) {
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        why = "EGL has no surfaceless platform";
        return nullptr;
    }
    EGLDisplay dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        why = eglFailure("eglInitialize");
        return nullptr;
    }
    // From here on an early return destroys the view, and its destructor frees whatever has been
    // made so far.
    std::unique_ptr<OffscreenView> view(new OffscreenView());
    view->display_ = dpy;
    view->width_ = width;
    view->height_ = height;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        why = eglFailure("eglBindAPI");
        return nullptr;
    }
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Without a matching config the context is made with none: drawing goes to a frame buffer
    // object, not to an EGL surface.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) config = EGL_NO_CONFIG_KHR;
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        why = eglFailure("eglCreateContext (OpenGL 3.3 core)");
        return nullptr;
    }
    view->context_ = ctx;
    // GL calls need a current context; framebuffer_ is still 0 here, so nothing is bound yet.
    view->makeCurrent();

    glGenFramebuffers(1, &view->framebuffer_);
    glGenRenderbuffers(1, &view->colour_);
    glGenRenderbuffers(1, &view->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, view->colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, view->depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, view->framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, view->colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, view->depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        why = "the frame buffer object is incomplete";
        return nullptr;
    }
    view->renderer_ = std::make_unique<GlRenderer>();
    if (!view->renderer_->init()) {
        why = "the renderer could not start";
        return nullptr;
    }
    return view;
}

OffscreenView::~OffscreenView() {
    if (!display_) return;
    if (context_) {
        // GL objects can be deleted only while their context is current, so the renderer goes
        // before the context does.
        makeCurrent();
        renderer_.reset();
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    eglTerminate(display_);
}

void OffscreenView::makeCurrent() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    if (framebuffer_) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void OffscreenView::draw(World& world) {
    makeCurrent();
    renderer_->draw(world, width_, height_);
}

bool OffscreenView::screenshot(World& world, const std::string& path) {
    draw(world);
    // Waits until the GPU has finished the frame before it is written out.
    glFinish();
    return writeFramePng(path, width_, height_);
}

}  // namespace nh
