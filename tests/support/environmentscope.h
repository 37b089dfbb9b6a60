#ifndef TESTS_SUPPORT_ENVIRONMENTSCOPE_H
#define TESTS_SUPPORT_ENVIRONMENTSCOPE_H

// Gives a test its own value of one environment variable (or none) and puts
// the process's back when the scope ends, also when an assertion ends the
// test early.

#include <cstdlib>
#include <string>

namespace qorvtest {

class EnvironmentScope {
public:
    // A null value unsets the variable while the scope lasts.
    EnvironmentScope(const char* name, const char* value)
        : m_name(name)
    {
        const char* old = getenv(name);
        m_had = 0 != old;
        m_old = old ? old : "";
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;
    ~EnvironmentScope()
    {
        if (m_had) {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had;
};

}

#endif
