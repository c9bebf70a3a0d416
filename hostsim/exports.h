// The plug-in's eighteen exports as a host declares them, slot for slot, loaded at run
// time from the real library and called by the platform's convention (calling_convention.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hostsim/calling_convention.h"

namespace hostsim {

// The problems kovask_invoke_stdcall finds after a call, as bits.
namespace convention {
inline constexpr std::uint32_t kEbx = 1;
inline constexpr std::uint32_t kEsi = 2;
inline constexpr std::uint32_t kEdi = 4;
inline constexpr std::uint32_t kStackPointer = 8;  // the callee removed another number of bytes
inline constexpr std::uint32_t kStackMark = 16;    // the caller's stack above the slots was written
inline constexpr std::uint32_t kEbp = 32;
inline constexpr std::uint32_t kControlWord = 64;        // the x87 control word
inline constexpr std::uint32_t kMxcsr = 128;             // the MXCSR controls
inline constexpr std::uint32_t kPendingException = 256;  // an x87 exception the caller unmasks
inline constexpr std::uint32_t kRegisterStack = 512;     // values left on the x87 register stack
inline constexpr std::uint32_t kProblemBits = 0xFFFF;    // with kStackPointer, bits 16-31 are
// the bytes the callee left on the stack, signed (negative: it removed too many)
inline std::int32_t bytesLeft(std::uint32_t problems) { return static_cast<std::int16_t>(problems >> 16); }
}  // namespace convention

// What happens after a call that broke the calling convention (Windows only; `problems`
// as kovask_invoke_stdcall counts them, `slotBytes` the bytes of the slots the call was
// given). By default the program stops with the report; a host that goes on after it,
// such as the validator, puts a handler of its own here. The stack pointer is the
// caller's again when the handler runs; the floating-point state is still the callee's.
using ConventionHandler = void (*)(const char* name, std::uint32_t problems, std::uint32_t slotBytes);
void setConventionHandler(ConventionHandler handler);

template <class Signature>
class Export;

template <class R, class... A>
class Export<R(A...)> {
public:
    void bind(const char* name, void* fn) {
        name_ = name;
        fn_ = fn;
    }
    [[nodiscard]] bool bound() const { return fn_ != nullptr; }
    [[nodiscard]] void* address() const { return fn_; }

    R operator()(A... args) const { return detail::callExport<R>(name_, fn_, args...); }

private:
    const char* name_ = "";
    void* fn_ = nullptr;
};

using S = Slot;

// The exports, each with its slots in order and its result.
struct Exports {
    Export<void(S, S, S, S, S)> PElectro;
    Export<std::uint8_t(S, S, S, S, S, S, S, S, S, S)> PrintCompo;
    Export<std::uint16_t()> GetTypOp;
    Export<std::uint8_t(S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S)>
        CalCompo;
    Export<void(S, S, S, S, S, S, S)> CtlValCompo;
    Export<void(S, S, S, S)> GetValCompo;
    Export<void(S, S, S)> ImagCompo;
    Export<std::uint8_t(S, S, S, S, S, S, S, S, S)> NumChgCompo;
    Export<std::uint8_t(S, S, S, S, S, S, S)> ChangeCompo;
    Export<std::uint8_t(S, S, S, S, S, S, S)> MakeCompo;
    Export<void(S)> PointCompo;
    Export<void(S, S, S)> DonneCompo;
    Export<void(S)> SupImage;
    Export<void(S, S, S, S)> GetCompo;
    Export<void(S, S, S, S, S, S, S, S, S, S)> Identity;
    Export<std::uint8_t(S, S, S, S, S, S, S, S, S, S, S)> InitParCompo;
    Export<std::int32_t(S, S, S, S)> RInCompo;
    Export<std::int32_t(RecordByValue, S, S)> TypeCompoVisual;
};

// The export names in the order of the export directory's ordinals (1 to 18).
inline constexpr const char* kExportNames[18] = {
    "PElectro",  "PrintCompo",  "GetTypOp",    "CalCompo",     "CtlValCompo", "GetValCompo",
    "ImagCompo", "NumChgCompo", "ChangeCompo", "MakeCompo",    "PointCompo",  "DonneCompo",
    "SupImage",  "GetCompo",    "Identity",    "InitParCompo", "RInCompo",    "TypeCompoVisual",
};

}  // namespace hostsim
