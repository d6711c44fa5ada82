/*
 * Sends a notification to the desktop through function pointers looked up at run time, and to the
 * logging fallback when any step of that fails. The first call of present or reachesDesktop loads
 * the library, and the outcome, good or bad, holds for the presenter's lifetime. The loaded
 * library is owned by the presenter and shut down with it.
 */
#include "platform/sdl/DesktopNotificationPresenter.h"

#include <dlfcn.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

namespace engine {

// The few libnotify and GObject calls used, by their C signatures (libnotify 0.7).
struct DesktopNotificationPresenter::Library {
    using Init = int (*)(const char*);
    using New = void* (*)(const char*, const char*, const char*);
    using Show = int (*)(void*, void**);
    using Unref = void (*)(void*);
    using Uninit = void (*)();

    void* handle = nullptr;
    Init init = nullptr;
    New create = nullptr;
    Show show = nullptr;
    Unref unref = nullptr;
    Uninit uninit = nullptr;

    // Runs for half-loaded libraries too, hence the null checks. The uninit call must come before
    // dlclose, which may unmap its code.
    ~Library() {
        if (uninit) uninit();
        if (handle) dlclose(handle);
    }

    template <class Fn>
    bool bind(Fn& fn, const char* symbol) {
        fn = reinterpret_cast<Fn>(dlsym(handle, symbol));
        return fn != nullptr;
    }

    static std::unique_ptr<Library> load(const char* appName) {
        // Without a session bus address, gives up before loading anything.
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return nullptr;
        auto lib = std::make_unique<Library>();
        lib->handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib->handle) return nullptr;
        if (!lib->bind(lib->init, "notify_init") || !lib->bind(lib->create, "notify_notification_new") ||
            !lib->bind(lib->show, "notify_notification_show") || !lib->bind(lib->unref, "g_object_unref"))
            return nullptr;
        if (!lib->init(appName)) return nullptr;
        // Bound only after init has succeeded, so the destructor never shuts down a library that
        // was not started. It may be missing without failing the load.
        lib->bind(lib->uninit, "notify_uninit");
        return lib;
    }
};

// Only the pointer is kept, so the string must outlive the presenter.
DesktopNotificationPresenter::DesktopNotificationPresenter(const char* appName) : appName_(appName) {}
DesktopNotificationPresenter::~DesktopNotificationPresenter() = default;

void DesktopNotificationPresenter::present(const LocalNotification& notification) {
    if (!showOnDesktop(notification)) fallback_.present(notification);
}

bool DesktopNotificationPresenter::reachesDesktop() {
    loadOnce();
    return library_ != nullptr;
}

void DesktopNotificationPresenter::loadOnce() {
    if (triedLoading_) return;
    // Set before the attempt, so a failure is neither retried nor logged again.
    triedLoading_ = true;
    library_ = Library::load(appName_);
    if (!library_) spdlog::info("No desktop notification service; notifications are logged");
}

bool DesktopNotificationPresenter::showOnDesktop(const LocalNotification& notification) {
    loadOnce();
    if (!library_) return false;
    // The desktop shows an empty summary as a blank line: the game's name stands in for it.
    const char* summary = notification.title.empty() ? appName_ : notification.title.c_str();
    void* shown = library_->create(summary, notification.message.c_str(), nullptr);
    if (!shown) return false;
    const bool ok = library_->show(shown, nullptr) != 0;
    // Releases the reference that create returned, whether or not showing worked; a false result
    // makes present use the fallback.
    library_->unref(shown);
    return ok;
}

}  // namespace engine
