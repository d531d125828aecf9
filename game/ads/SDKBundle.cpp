#include "game/ads/SDKBundle.h"

#include <fmt/format.h>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AnalyticsSink.h"
#include "engine/log/Log.h"
#include "game/ads/AdManager.h"
#include "game/frame/Singleton.h"

SDKSettings SDKBundle::settings;

namespace {

bool socialStarted = false;         // the social side takes app events
bool bundleStarted = false;         // Start has run
std::vector<std::string> appQueue;  // app events sent before the social side started
bool resetRecorded = false;         // the registry clears the above between games

void RecordReset() {
    if (resetRecorded) return;
    resetRecorded = true;
    // A fresh game (tests make many in one process) starts with a fresh bundle.
    SingletonRegistry::Record([] {
        socialStarted = false;
        bundleStarted = false;
        appQueue.clear();
        SDKBundle::settings = SDKSettings();
        resetRecorded = false;
    });
}

/// The platform's sink; null before an engine exists (the event then goes to the log only).
fw::AnalyticsSink* Sink() {
    fw::Engine* e = fw::Engine::TryCurrent();
    return e ? &e->Service<fw::AnalyticsSink>() : nullptr;
}

void Design(const std::string& id, const nlohmann::json& extra = nlohmann::json::object()) {
    if (fw::AnalyticsSink* sink = Sink())
        sink->DesignEvent(id, extra);
    else
        fw::Log::Info("analytics design event " + id + " (no engine: not recorded)");
}

// A value's text in the identifier: strings as they are, numbers and the rest in their trace form.
std::string ValueText(const BoxedArg& value) {
    nlohmann::json j = value.Render();
    return j.is_string() ? j.get<std::string>() : j.dump();
}

}  // namespace

void SDKBundle::Start() {
    RecordReset();
    fw::AdNetworkMode mode;
    if (!fw::AdNetwork::ParseMode(settings.adsMode, mode)) {
        fw::Log::Error("SDKBundle: unknown ad mode \"" + settings.adsMode + "\"; using ready");
        settings.adsMode = "ready";
    }
    fw::AnalyticsSink* sink = Sink();
    if (!sink) {
        fw::Log::Error("SDKBundle.Start: no engine; the bundle stays down");
        return;
    }
    sink->SetFile(settings.eventsFile);
    socialStarted = true;
    std::vector<std::string> queued;
    queued.swap(appQueue);
    for (const std::string& name : queued) sink->AppEvent(name);
    bundleStarted = true;
    if (VellGames::AdManager* ads = VellGames::AdManager::Instance()) ads->Init();
}

bool SDKBundle::started() {
    return bundleStarted;
}

std::string SDKBundle::EventId(const std::string& eventName, const BoxedArgs& values) {
    std::string id = eventName;
    for (const BoxedArg& v : values) id += ":" + ValueText(v);
    return id;
}

void SDKBundle::TrackCustomEvent(const std::string& eventName, const BoxedArgs& values) {
    if (static_cast<int>(values.size()) > maxEventCount)
        fw::Log::Error(fmt::format("More than  {0} events count, please use other methods!", maxEventCount));
    std::string id = EventId(eventName, values);
    fw::Log::Info("TrackCustomEvent " + id);
    Design(id, {{"event", eventName}, {"values", RenderArgs(values)}});
}

void SDKBundle::TrackDesignEvent(const std::string& id) {
    Design(id);
}

void SDKBundle::TrackAppEvent(const std::string& name) {
    if (!socialStarted) {
        RecordReset();
        appQueue.push_back(name);
        return;
    }
    if (fw::AnalyticsSink* sink = Sink()) sink->AppEvent(name);
}

const std::vector<std::string>& SDKBundle::pendingAppEvents() {
    return appQueue;
}
