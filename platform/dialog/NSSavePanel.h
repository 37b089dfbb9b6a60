#ifndef PLATFORM_DIALOG_NSSAVEPANEL_H
#define PLATFORM_DIALOG_NSSAVEPANEL_H

#include "runloop/NSObject.h"

#include <string>
#include <vector>

// Open and save panels. What the user answers comes from a provider: by
// default zenity (run with an argument vector, never through a shell) when it
// is installed and a display is set, otherwise a dialog that is cancelled at
// once. Tests install their own provider. While a panel runs on the main
// thread, the main run loop is in NSModalPanelRunLoopMode.

enum {
    NSCancelButton = 0,
    NSOKButton = 1
};

struct FileDialogRequest {
    bool save;              // save panel, else open panel
    std::string title;      // empty: none
    std::string directory;  // empty: none
};

class FileDialogProvider {
public:
    virtual ~FileDialogProvider() {}
    // Shows the dialog; true with the chosen file, false when cancelled.
    virtual bool run(const FileDialogRequest& request, std::string* file) = 0;
};

class ZenityFileDialogProvider : public FileDialogProvider {
public:
    // The argument vector for the request, program name first.
    static std::vector<std::string> buildArguments(const FileDialogRequest& request);
    // The zenity program on PATH, or empty when there is none or no display.
    static std::string findProgram();

    bool run(const FileDialogRequest& request, std::string* file) override;
};

class NSSavePanel : public NSObject {
public:
    // A new panel, retain count 1.
    static NSSavePanel* savePanel();

    void setTitle(const std::string& title);
    void setDirectory(const std::string& directory);
    // Runs the panel modally; NSOKButton or NSCancelButton.
    long runModal();
    // The file chosen by the last run; false when there is none.
    bool filename(std::string* file) const;

    // The provider every panel asks; null restores the default. The caller
    // keeps ownership.
    static void setProvider(FileDialogProvider* provider);

protected:
    explicit NSSavePanel(bool save);

private:
    bool m_save;
    std::string m_title;
    std::string m_directory;
    std::string m_filename;
    bool m_hasFilename;
};

class NSOpenPanel : public NSSavePanel {
public:
    static NSOpenPanel* openPanel();

private:
    NSOpenPanel();
};

#endif
