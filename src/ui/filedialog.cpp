/*
 * Getters and setters over the strings and mode that the platform code of FileDialog keeps.
 */
#include "ui/filedialog.h"

#include <cstdlib>
#include <cstring>

namespace ui {

const char* FileDialog::getDirectory() const
{
    return m_directory;
}

const char* FileDialog::getFile() const
{
    return m_file;
}

FileDialogMode FileDialog::getMode() const
{
    return m_mode;
}

void FileDialog::setDirectory(const char* directory)
{
    // The new string is copied before the old one is freed, so passing getDirectory()'s own
    // pointer still works.
    char* copy = directory ? strdup(directory) : 0;
    free(m_directory);
    m_directory = copy;
}

void FileDialog::setFile(const char*)
{
}

}
