// The built-in effects: "WAVE" resources compiled into the program under :/qv7/wave/<name>.wav.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace qv7 {

class CAppConfig;

// Root of the WAVE resources in the Qt resource system.
inline constexpr char kWaveResourceRoot[] = ":/qv7/wave";

// The bytes of the WAVE resource `name`, found without regard to case ("sfx_applause" finds
// SFX_Applause.wav). nullopt: no such resource; an empty span: the resource is empty. The bytes
// stay valid for the life of the process (read in place when stored uncompressed). The index is
// made on the first call; callable from any thread.
std::optional<std::span<const uint8_t>> LookupWaveResource(const QString& name);

// The resource as the load flow asks for it: empty when the settings have no module instance,
// the name is empty, or the resource is missing or empty.
std::span<const uint8_t> FindWaveResource(const CAppConfig& config, const QString& name);

}  // namespace qv7
