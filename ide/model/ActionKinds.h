#pragma once
// The kinds of call-flow actions: names, comments, ports and default parameters.
#include <cstdint>
#include <vector>

namespace vqz::ide {

enum ActionKind : int32_t {
    akPointer = 0,  // the palette's pointer tool; no action has it
    akBegin = 1,
    akPlayMessage = 2,
    akPlayMessageDTMF = 3,
    akHangOff = 4,
    akIf = 5,
    akRecMessage = 6,
};
inline constexpr int32_t kLastActionKind = akRecMessage;

// Colours as Windows colour values (0x00BBGGRR).
inline constexpr int32_t clTeal = 0x808000;
inline constexpr int32_t clBlue = 0xFF0000;
inline constexpr int32_t clRed = 0x0000FF;

// Parameter types and the property grid's editors of a value.
enum VarType : uint8_t { vtText = 0, vtInteger = 1 };
enum VarView : uint8_t {
    vwText = 0,
    vwWaveFile = 1,
    vwSpin = 2,
    vwMainFunction = 5,
    vwCondition = 7,
};

struct DefaultVar {
    const char* labelKey;
    const char* labelDefault;
    uint8_t type;
    const char* value;
    const char* min;
    const char* max;
    uint8_t view;
};

struct ActionKindInfo {
    const char* nameKey;
    const char* nameDefault;
    const char* typeName;
    bool hasInput;
    std::vector<int32_t> outputColors;  // one per output port, in index order
    const char* commentKey;
    const char* commentDefault;
    std::vector<DefaultVar> vars;
};

// The kind's row, none for the pointer and for numbers outside 1 to 6.
const ActionKindInfo* FindActionKind(int32_t kind);

}  // namespace vqz::ide
