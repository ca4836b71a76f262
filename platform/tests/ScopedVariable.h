#pragma once
// An environment variable set (or removed) for the tests until the end of a
// scope: the folders of the user's data follow the environment.

#include <cstdlib>
#include <optional>
#include <string>

class TScopedVariable {
public:
    // value nullopt: the variable is removed.
    TScopedVariable(const char* name, const std::optional<std::string>& value) : Name(name) {
        if (const char* old = std::getenv(name))
            Old = old;
        Set(value);
    }
    ~TScopedVariable() { Set(Old); }
    TScopedVariable(const TScopedVariable&) = delete;
    TScopedVariable& operator=(const TScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            setenv(Name, value->c_str(), 1);
        else
            unsetenv(Name);
    }
    const char* Name;
    std::optional<std::string> Old;
};

// The variable that names the base of the user's data.
#if defined(_WIN32)
inline constexpr char UserDataBase[] = "LOCALAPPDATA";
#else
inline constexpr char UserDataBase[] = "XDG_DATA_HOME";
#endif
