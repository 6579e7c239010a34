// The identities of the two controls, fixed once: hosts store and look up
// these, so they never change.
#pragma once

namespace controls {

// Stock-alarm control
inline constexpr const char* kRudivuzudTypeLib = "{6E1C7A52-3F0B-4D8E-9A41-2B5C0D7E1101}";
// Paired with kRudivuzudLibrary when the demo registers the control.
inline constexpr const char* kRudivuzudClass = "{6E1C7A52-3F0B-4D8E-9A41-2B5C0D7E1102}";
inline constexpr const char* kRudivuzudDispatch = "{6E1C7A52-3F0B-4D8E-9A41-2B5C0D7E1103}";
inline constexpr const char* kRudivuzudEvents = "{6E1C7A52-3F0B-4D8E-9A41-2B5C0D7E1104}";
inline constexpr const char* kRudivuzudPropPage = "{6E1C7A52-3F0B-4D8E-9A41-2B5C0D7E1105}";
// The name the demo passes to createControl, so it must be the one that registration stored.
inline constexpr const char* kRudivuzudProgId = "RUDIVUZUD.RudivuzudCtrl.1";
inline constexpr const char* kRudivuzudPageProgId = "RUDIVUZUD.RudivuzudPropPage.1";
inline constexpr const char* kRudivuzudLibrary = "rudivuzud";

// Shaded push-button control
inline constexpr const char* kPellkeyTypeLib = "{8A3F51D4-72C6-4E19-B0D3-5C8E2F4A2201}";
// ActiveXCreateControl compares the requested id with this one, ignoring case, and returns null
// for any other.
inline constexpr const char* kPellkeyClass = "{8A3F51D4-72C6-4E19-B0D3-5C8E2F4A2202}";
inline constexpr const char* kPellkeyDispatch = "{8A3F51D4-72C6-4E19-B0D3-5C8E2F4A2203}";
inline constexpr const char* kPellkeyEvents = "{8A3F51D4-72C6-4E19-B0D3-5C8E2F4A2204}";
// Registered as a class of its own beside the control, under kPellkeyPageProgId.
inline constexpr const char* kPellkeyPropPage = "{8A3F51D4-72C6-4E19-B0D3-5C8E2F4A2205}";
inline constexpr const char* kPellkeyProgId = "PELLKEY.PellkeyCtrl.1";
// A second name for the same class: pellkeyServer lists it among the control's aliases, and the
// demo creates its buttons by it.
inline constexpr const char* kPellkeyAlias = "PELLKEYLib.Pellkey";
inline constexpr const char* kPellkeyPageProgId = "PELLKEY.PellkeyPropPage.1";
inline constexpr const char* kPellkeyLibrary = "pellkey";

} // namespace controls
