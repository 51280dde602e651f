#pragma once

inline constexpr char ProbeProtocolName[] = "probe";
