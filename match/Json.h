#pragma once
// A small JSON reader for the results files the runner writes itself, and
// the writing of numbers that read back to the same double.

#include <string>
#include <vector>

class TJsonValue {
public:
    enum class TKind { Null, Bool, Number, String, Array, Object };

    TKind Kind() const { return Type; }
    bool IsNull() const { return Type == TKind::Null; }
    bool Bool() const { return Flag; }
    double Number() const { return Value; }
    const std::string& String() const { return Text; }
    const std::vector<TJsonValue>& Items() const { return List; }
    // The member of that name, or nullptr when there is none (or this is
    // no object).
    const TJsonValue* Member(const std::string& name) const;
    const std::vector<std::pair<std::string, TJsonValue>>& Members() const { return Fields; }

private:
    friend class TJsonParser;
    TKind Type = TKind::Null;
    bool Flag = false;
    double Value = 0;
    std::string Text;
    std::vector<TJsonValue> List;
    std::vector<std::pair<std::string, TJsonValue>> Fields;
};

// False, with the place (line and column) and what was wrong in error, for
// text that is not one JSON value with nothing but white space around it.
bool ParseJson(const std::string& text, TJsonValue& value, std::string& error);

// text as a JSON string, quotes included.
std::string JsonString(const std::string& text);
// The shortest text that reads back as the same double.
std::string JsonExactNumber(double value);
