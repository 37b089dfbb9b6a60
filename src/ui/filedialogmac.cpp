/*
 * Runs the system open or save panel behind FileDialog. The constructor picks the panel by mode
 * and gives it the title. show() points the panel at m_directory, runs it modally, and then
 * replaces m_file and m_directory from what it reports. The destructor frees both strings and
 * releases the panel.
 */
#include "ui/filedialog.h"

#include "util/assert.h"
#include "util/file.h"

#include "dialog/NSSavePanel.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace ui {

struct _FileDialogData {
    NSSavePanel* panel;
};

FileDialog::FileDialog(const char* title, FileDialogMode mode)
    : m_data(new _FileDialogData)
    , m_directory(0)
    , m_file(0)
    , m_mode(mode)
{
    UTIL_ASSERT(mode < FILE_DIALOG__count);
    switch (mode) {
    case FILE_DIALOG_OPEN:
        m_data->panel = NSOpenPanel::openPanel();
        break;
    case FILE_DIALOG_SAVE:
        m_data->panel = NSSavePanel::savePanel();
        break;
    default:
        UTIL_ASSERT(FILE_DIALOG_OPEN == mode || FILE_DIALOG_SAVE == mode);
        break;
    }
    if (title) {
        m_data->panel->setTitle(title);
    }
}

FileDialog::~FileDialog()
{
    free(m_directory);
    free(m_file);
    m_data->panel->release();
    delete m_data;
}

void FileDialog::show()
{
    if (m_directory) {
        m_data->panel->setDirectory(m_directory);
    }
    // Which button ended the panel does not matter: the file it reports does.
    m_data->panel->runModal();
    free(m_file);
    m_file = 0;
    std::string file;
    if (m_data->panel->filename(&file)) {
        m_file = strdup(file.c_str());
    }
    // A show that reports no file leaves m_directory null, so the next show() sets no starting
    // folder.
    free(m_directory);
    m_directory = m_file ? util::get_path_part(m_file) : 0;
}

}
