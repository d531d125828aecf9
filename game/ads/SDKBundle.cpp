#include "game/ads/SDKBundle.h"

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/log/Trace.h"

namespace {

// A value's text in the identifier: strings as they are, numbers and the rest in their trace form.
std::string ValueText(const BoxedArg& value) {
    nlohmann::json j = value.Render();
    return j.is_string() ? j.get<std::string>() : j.dump();
}

}  // namespace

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
    if (fw::Trace::Enabled())
        fw::Trace::Emit(
            "event",
            {{"type", "design"}, {"name", id}, {"event", eventName}, {"values", RenderArgs(values)}});
}
