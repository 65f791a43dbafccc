#include "ide/model/ActionKinds.h"

#include <array>
#include <cstddef>

namespace vqz::ide {
namespace {

const std::vector<DefaultVar> kPlayVars = {
    {"paramVoiceFileName", "Голосовой файл", vtText, "", "", "", vwWaveFile},
    {"paramNumMessage", "Номер сообщения", vtInteger, "0", "0", "10000", vwSpin},
    {"paramSpeed", "Скорость", vtInteger, "100", "0", "100", vwSpin},
    {"paramMaxSpeed", "Максимальная скорость", vtInteger, "100", "0", "100", vwSpin},
    {"paramVolume", "Затухание", vtInteger, "0", "0", "10000", vwSpin},
};

std::vector<DefaultVar> PlayDtmfVars() {
    std::vector<DefaultVar> vars = kPlayVars;
    vars.push_back({"paramNumCifer", "Количество цифр", vtInteger, "1", "1", "100", vwSpin});
    return vars;
}

const std::array<ActionKindInfo, 6> kKinds = {{
    {"compBegin", "Начало", "void", false, {clTeal}, "comentIncomingCall", "Принят входящий звонок",
     // The value and view of the function name depend on the document (see CAction::InitKind).
     {{"paramFuncName", "Имя функции", vtText, "", "", "", vwText}}},
    {"compPlayMessage", "Сообщение", "PlayMessage", true, {clBlue, clRed}, "comentPlayMessage",
     "Проиграть сообщение", kPlayVars},
    {"compPlayMessageDTMF", "Сообщение с DTMF", "PlayMessageDTMF", true, {clBlue, clRed},
     "comentPlayMessageDTMF", "Проиграть сообщение DTMF", PlayDtmfVars()},
    {"compHangOff", "Конец", "CallHangoff", true, {}, "comentHangOff", "Положить трубку", {}},
    // The condition's label is the text of "compIf", a blank and its number (see CAction).
    {"compIf", "Условие", "IF", true, {clTeal}, "comentIf", "Условный оператор",
     {{"paramNumIf", "Количество условий", vtInteger, "1", "1", "100", vwSpin},
      {"compIf", "Условие", vtInteger, "0", "0", "998", vwCondition}}},
    {"compRecMessage", "Запись", "Record", true, {clBlue, clRed}, "comentRecMessage", "Запись",
     {{"paramMaxRecLen", "Максимальная длина записи", vtInteger, "1000", "1", "100000", vwSpin}}},
}};

}  // namespace

const ActionKindInfo* FindActionKind(int32_t kind) {
    if (kind < akBegin || kind > kLastActionKind) return nullptr;
    return &kKinds[static_cast<std::size_t>(kind - akBegin)];
}

}  // namespace vqz::ide
