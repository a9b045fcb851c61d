/*
 * Assembles the dump by asking each provider in the services for its section as JSON text, parsing
 * that text and nesting the result under its key. A provider that is absent or returns unparsable
 * text costs only its own section, which then gets a fallback value. The log is drained after the
 * providers have run, so the order of the steps in the builder matters.
 */
#include "game/driver/StateDump.h"

#include <nlohmann/json.hpp>

#include "game/app/AppServices.h"
#include "game/driver/LogTap.h"
#include "host/platform/Log.h"
#include "host/render/FrameStats.h"
#include "host/time/Clock.h"

namespace Larkspur::Tanglewire {

namespace {

using Json = nlohmann::ordered_json;

Json Section(const char* name, const AppServices::JsonProvider& provider, Json fallback) {
    if (!provider) return fallback;
    std::string text = provider();
    // With exceptions off, bad text comes back as a discarded value instead of throwing, so the
    // fallback below can take its place.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        host::Log::Warning(std::string("[ScriptDriver] Dump section '") + name + "' is not JSON: " + text);
        return fallback;
    }
    return value;
}

const char* LevelName(host::LogLevel level) {
    switch (level) {
        case host::LogLevel::Info:
            return "info";
        case host::LogLevel::Warning:
            return "warning";
        case host::LogLevel::Error:
        case host::LogLevel::Exception:
            return "error";
    }
    return "info";
}

}  // namespace

std::string BuildStateDump(const AppServices& services, LogTap& log) {
    Json dump;
    dump["frame"] = host::Time::FrameCount();
    dump["time"] = host::Time::Now();
    dump["drawn_frames"] = host::FrameStats::DrawnFrames();
    dump["screen"] = Section("screen", services.screen, nullptr);
    dump["back_stack"] = Section("back_stack", services.backStack, Json::array());
    dump["popups"] = Section("popups", services.popups, Json::array());
    dump["board"] = Section("board", services.board, nullptr);
    dump["progress"] = Section("progress", services.progress, nullptr);
    // Held back until the log is stored: these providers must run before the log is taken, yet
    // their keys follow "log" in the ordered output.
    std::vector<std::pair<std::string, Json>> extra;
    for (const auto& [name, provider] : services.ExtraSections())
        extra.emplace_back(name, Section(name.c_str(), provider, nullptr));
    // Taken last so that warnings about the sections above land in this dump.
    Json lines = Json::array();
    for (const LogTap::Entry& e : log.Take())
        lines.push_back({{"level", LevelName(e.level)}, {"text", e.text}});
    dump["log"] = std::move(lines);
    // Assignment goes by key, so an extra section named like an earlier one, say "board", replaces
    // that value.
    for (auto& [name, value] : extra) dump[name] = std::move(value);
    // Texts from outside may hold invalid UTF-8; replace rather than fail the dump.
    return dump.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace Larkspur::Tanglewire
