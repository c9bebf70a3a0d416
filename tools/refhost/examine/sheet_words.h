// The datasheet's own words, in every language the plug-in speaks: one row per word, one
// column per language, so that a page in French is French throughout. The plug-in's own
// texts (item names, labels, units) come from the plug-in and are not here. A word may hold
// places {0}, {1}, ... that the page fills in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace refhost {

enum class Word {
    LanguageName,
    Intro,
    HeadBehaviour,
    HeadParameters,
    HeadPoints,
    HeadTruth,
    HeadIntegrators,
    ColParameter,
    ColMeaning,
    ColAccepted,
    ColDefault,
    ColReplaced,
    ColUnit,
    ColPoint,
    ColRole,
    ColSetting,
    ColJoined,
    UnitPole,
    UnitCircuit,
    UnitContact,
    RoleCommon,
    RoleCloses,
    RoleContact,
    RoleNone,
    RuleZeroOrOne,
    RuleRange,
    RuleWhole,
    RuleTrueFalse,
    RuleNumber,
    MeanPosition,
    MeanContact,
    MeanUntil,
    MeanVoltage,
    MeanCurrent,
    MeanOther,
    CountPoles,
    CountCircuits,
    CountContacts,
    SetTogether,
    AtSetting,
    ContactsOwn,
    JoinedLegend,
    NoneJoined,
    DilIntro,
    AllSettings,
    CaptionStored,
    CaptionKeyed,
    Wiring,
    IntKind,
    IntEntry,
    IntSchema,
    IntControl,
    IntElements,
    Control0,
    Control1,
    Control3,
    ElementsOf,
    Raised,
    Count
};

// The word in `language` (English for a code the plug-in does not have), its places filled
// with `values` in order.
std::string word(std::uint16_t language, Word which, const std::vector<std::string>& values = {});

}  // namespace refhost
