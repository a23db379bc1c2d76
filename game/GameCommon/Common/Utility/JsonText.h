#pragma once
// Reads a text that must hold one JSON object (stored records, map files), with the reason when it does not.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

inline bool ParseJsonObject(std::string_view text, nlohmann::ordered_json& doc, std::string& error) {
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::ordered_json::exception& e) {
        error = e.what();
        return false;
    }
    if (!doc.is_object()) {
        error = std::string("expected a JSON object, found ") + doc.type_name();
        return false;
    }
    return true;
}
