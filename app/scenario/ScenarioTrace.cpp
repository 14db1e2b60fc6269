/*
 * Listens to the world while a scenario runs and writes what happens as JSON lines. The
 * constructor registers the observers, the callbacks write through when() for the frame and times,
 * and the destructor unregisters them. Log lines and analytics names are collected whether or not
 * tracing is on, because steps and paths read them; the rest is observed only when tracing. The
 * world, the stream and the analytics list are held by reference and must outlive the trace.
 */
#include "app/scenario/ScenarioTrace.h"

#include "engine/audio/AudioSource.h"
#include "engine/app/AnalyticsChannel.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundManager.h"
#include "engine/content/ValueText.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fmt/format.h>

#include <ostream>

namespace nh::app {

namespace {

std::string num(double d) { return content::toJson(Value(d)); }

// Walks up to the root, putting each parent in front, which gives a path such as
// "Canvas/Menu/Button".
std::string pathOf(const SceneObject& o) {
    std::string path = o.name();
    for (const SceneObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace

ScenarioTrace::ScenarioTrace(World& world, std::ostream& out, bool trace, std::vector<std::string>& analytics)
    : world_(world), out_(out), trace_(trace), analytics_(analytics) {
    // Log lines would otherwise also reach the console as plain text, among the JSON lines.
    log::setConsoleOutput(false);
    logListener_ = log::addListener([this](const LogLine& line) {
        // Kept before the trace check, since log expectations work without tracing.
        logSinceExpect_.push_back(line.text);
        if (!trace_) return;
        const char* level = line.level == LogLevel::Info ? "info" : line.level == LogLevel::Warning ? "warning" : "error";
        out_ << "{\"log\": " << content::jsonQuote(line.text) << ", \"level\": \"" << level << "\", " << when() << "}\n";
    });
    analyticsObserver_ = world_.system<AnalyticsChannel>().addObserver([this](const AnalyticsEvent& e) { this->analytics(e); });
    // The ids of observers not added stay -1, which is how the destructor knows to skip them.
    if (!trace_) return;
    soundObserver_ = world_.system<AudioSystem>().addObserver([this](const SoundEvent& e) { sound(e); });
    musicObserver_ = world_.system<SoundManager>().addObserver([this](const MusicEvent& e) { music(e); });
    // A quit request is seen at the end of the frame that made it.
    quitHook_ = world_.addEndOfFrameHook([this] {
        const int requests = world_.system<Application>().quitRequests();
        // The count only grows past the remembered one when a new request was made. Two requests
        // within one frame, say from 0 to 2, write one line.
        if (requests > quitRequests_) out_ << "{\"quit\": true, " << when() << "}\n";
        quitRequests_ = requests;
    });
}

// Every callback captures this object, so each must be removed before it goes. A system that
// findSystem does not find is skipped.
ScenarioTrace::~ScenarioTrace() {
    if (quitHook_ >= 0) world_.removeEndOfFrameHook(quitHook_);
    if (analyticsObserver_ >= 0)
        if (auto* channel = world_.findSystem<AnalyticsChannel>()) channel->removeObserver(analyticsObserver_);
    if (musicObserver_ >= 0)
        if (auto* manager = world_.findSystem<SoundManager>()) manager->removeObserver(musicObserver_);
    if (soundObserver_ >= 0)
        if (auto* audio = world_.findSystem<AudioSystem>()) audio->removeObserver(soundObserver_);
    if (logListener_ >= 0) log::removeListener(logListener_);
    // Turned on whatever it was before the run.
    log::setConsoleOutput(true);
}

// Like ScenarioRun::where, fields without braces, but with the unscaled time in place of a step's
// line.
std::string ScenarioTrace::when() const {
    return fmt::format("\"frame\": {}, \"time\": {}, \"realtime\": {}", world_.time().frameCount(),
                       num(world_.time().time()), num(world_.time().unscaledTime()));
}

void ScenarioTrace::sound(const SoundEvent& e) {
    // A sound without a source is written with an empty source name.
    out_ << "{\"sound\": \"" << SoundEvent::kindName(e.kind) << "\", \"source\": "
         << content::jsonQuote(e.source ? pathOf(e.source->object()) : std::string());
    // A stop, a pause and an unpause name only their source.
    if (e.kind != SoundEvent::Kind::Stop && e.kind != SoundEvent::Kind::Pause && e.kind != SoundEvent::Kind::UnPause) {
        if (!e.clip.empty()) out_ << ", \"clip\": " << content::jsonQuote(e.clip);
        out_ << ", \"volume\": " << fmt::format("{}", e.volume) << ", \"pitch\": " << fmt::format("{}", e.pitch)
             << ", \"loop\": " << (e.loop ? "true" : "false");
    }
    out_ << ", " << when() << "}\n";
}

void ScenarioTrace::music(const MusicEvent& e) {
    out_ << "{\"music\": \"" << MusicEvent::kindName(e.kind) << "\"";
    using K = MusicEvent::Kind;
    // Each kind writes only the fields listed for it: a Duck has volume and fade but neither clip
    // nor loop, while a Play has all four.
    if (e.kind != K::Volume && e.kind != K::Duck) out_ << ", \"clip\": " << content::jsonQuote(e.clip);
    if (e.kind == K::Play || e.kind == K::Volume || e.kind == K::Duck)
        out_ << ", \"volume\": " << fmt::format("{}", e.volume);
    if (e.kind == K::Play) out_ << ", \"loop\": " << (e.loop ? "true" : "false");
    if (e.kind == K::Play || e.kind == K::FadeOut || e.kind == K::Duck)
        out_ << ", \"fade\": " << fmt::format("{}", e.fade);
    out_ << ", " << when() << "}\n";
}

void ScenarioTrace::analytics(const AnalyticsEvent& e) {
    // Stored before the trace check, so `$analytics` works without tracing.
    analytics_.push_back(e.name);
    if (!trace_) return;
    out_ << "{\"analytics\": " << content::jsonQuote(e.name);
    for (const auto& [key, value] : e.params) out_ << ", " << content::jsonQuote(key) << ": " << content::toJson(value);
    out_ << ", " << when() << "}\n";
}

}  // namespace nh::app
