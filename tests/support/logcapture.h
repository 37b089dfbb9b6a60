#ifndef TESTS_SUPPORT_LOGCAPTURE_H
#define TESTS_SUPPORT_LOGCAPTURE_H

#include <string>
#include <vector>

namespace qorvtest {

// The lines written to the standard error stream while a capture lives: log
// lines and the platform layer's warnings.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Stops the capture (once) and gives the lines, each log line as
    // "LEVEL: message" without its time stamp, other lines as they are.
    std::vector<std::string> lines();

private:
    bool m_capturing;
    std::vector<std::string> m_lines;
};

}

#endif
