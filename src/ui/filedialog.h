#ifndef UI_FILEDIALOG_H
#define UI_FILEDIALOG_H

#include "ui/enumerations.h"

namespace ui {

struct _FileDialogData;

// The system's open or save panel, run modally on the main thread. The panel
// is made once and may be shown any number of times; each show starts in the
// folder of the file chosen last.
class FileDialog {
public:
    explicit FileDialog(const char* title = 0, FileDialogMode mode = FILE_DIALOG_OPEN);
    ~FileDialog();

    const char* getDirectory() const;
    // The file chosen by the last show(), or null.
    const char* getFile() const;
    FileDialogMode getMode() const;
    // The folder the next show() starts in; a copy is kept (null clears it).
    void setDirectory(const char* directory);
    // Accepted and ignored.
    void setFile(const char* file);
    void show();

private:
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    _FileDialogData* m_data;
    char* m_directory;
    char* m_file;
    FileDialogMode m_mode;
};

}

#endif
