#ifndef UI_XMLREADER_H
#define UI_XMLREADER_H

#include "ui/enumerations.h"
#include "util/ref.h"

#include <map>
#include <set>
#include <string>

typedef struct _object PyObject;
struct _xmlNode;

namespace ui {

class AbstractButton;
class Color;
class Component;
class Container;
class Icon;
class Image;
class NativePanel;

// Builds a component tree under a new native panel from a UI description
// file, running the description's scripts in a namespace of its own that
// holds the caller's globals and the panel as `panel`. A broken description
// gives an incomplete view, never a failure: unknown elements are skipped,
// bad values logged and ignored, script errors printed and cleared. Use one
// reader per description, on the main thread, and destroy it as soon as the
// panel is built.
//
// A description is outside input, so reading it costs time and memory in
// proportion to its size, and what it gives the layouts stays where their
// arithmetic cannot overflow. Each refusal is a warning naming the line:
// - entity declarations are refused (a description needs none, and every
//   fetch of a value would expand their references anew);
// - an element with an attribute value longer than MAX_VALUE_LENGTH bytes is
//   skipped with its subtree, and a script text longer than
//   MAX_SCRIPT_LENGTH bytes is not run;
// - an int outside -MAX_INT_VALUE to MAX_INT_VALUE is ignored: a layout adds
//   a handful of such values, which an int holds (the layouts saturate
//   beyond that, for what scripts set);
// - the description's file, script and image paths open only when they name
//   regular files (a FIFO or a device would block the view's creation), and
//   each image file is read once, however often it is named;
// - the images of one description decode to MAX_DECODED_PIXELS in all: an
//   image whose file says it would take the description beyond that is
//   ignored without being decoded (a small file of one colour decodes to
//   tens of megabytes), and one read already costs nothing more.
class XmlReader {
public:
    static constexpr unsigned int MAX_VALUE_LENGTH = 4096;
    static constexpr unsigned int MAX_SCRIPT_LENGTH = 1 << 20;
    // The largest size of anything unbounded (Dimension::MAX_WIDTH).
    static constexpr int MAX_INT_VALUE = 1000000;
    // Twice the largest image the PNG reader takes (4096 x 4096): a view of
    // backgrounds, icons and frame strips needs a small part of it, and what
    // it holds stays within some 300 MB (about 9 bytes a pixel: the image's
    // tiles and the texture drawn from them).
    static constexpr unsigned long MAX_DECODED_PIXELS = 2ul * 4096ul * 4096ul;

    // A script global bound before the description is read: a non-owning
    // script view of `pointer` under `name`, its type looked up by binding
    // type name ("_p_zntl__ZintelController") after `module` (may be null)
    // has been imported.
    struct GlobalVariable {
        const char* name;
        const char* module;
        const char* typeName;
        void* pointer;
    };

    // Makes the panel, binds the globals and builds the file's tree into the
    // panel's content pane. The globals must outlive every script that uses
    // them.
    XmlReader(const char* fileName, NativePeerType type, const GlobalVariable* globals, unsigned int count);
    // Drops the reader's panel reference: a caller that keeps the panel takes
    // its own first.
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // The panel, null when none could be made; no reference is passed.
    NativePanel* getNativePanel() const;

    // Stores a non-owning proxy of `pointer` (None for null) under `name` in
    // an interpreter dictionary; false when the binding type is not
    // registered by the scripting modules or the store fails.
    static bool bindGlobal(PyObject* dictionary, const char* name, const char* typeName, void* pointer);

private:
    void bindGlobals(const GlobalVariable* globals, unsigned int count);
    void runCode(const char* code);
    void read();

    void buildChildren(_xmlNode* first, Container& container, const void* constraints);
    void buildContainerChildren(_xmlNode* first, Container& container);
    // The element's component, complete with its subtree, or null.
    util::Ref<Component> build(_xmlNode* node);
    util::Ref<Component> buildButton(_xmlNode* node, const util::Ref<AbstractButton>& button);
    // Container attributes and children, for the containers that read
    // nothing more.
    util::Ref<Component> buildContainer(_xmlNode* node, const util::Ref<Container>& container);
    util::Ref<Component> buildDial(_xmlNode* node);
    util::Ref<Component> buildLabel(_xmlNode* node);
    util::Ref<Component> buildPanel(_xmlNode* node);
    util::Ref<Component> buildTabbedPane(_xmlNode* node);
    util::Ref<Component> buildTextField(_xmlNode* node);
    void runScript(_xmlNode* node);

    void readCommonAttributes(_xmlNode* node, Component& component);
    void readContainerAttributes(_xmlNode* node, Container& container);
    bool readColor(_xmlNode* node, const char* name, Color* color) const;
    // Null, after a warning, when the image cannot be loaded.
    util::Ref<Image> readImage(_xmlNode* node, const char* name);
    util::Ref<Icon> readIcon(_xmlNode* node, const char* name);

    NativePanel* m_nativePanel;
    PyObject* m_namespace;
    char* m_fileName;
    // The description's folder, ending in "/": relative paths start there.
    char* m_folder;
    // Each image file read so far (null when it gave no image), by the
    // file's identity: a description may name one file many times, in many
    // spellings, and each image is read and held once.
    std::map<std::string, util::Ref<Image>> m_images;
    // The image files ignored for the budget, by the same identity: named
    // again, they are ignored again without being read.
    std::set<std::string> m_imagesBeyondBudget;
    // The pixels of the images decoded so far.
    unsigned long m_decodedPixels;
};

}

#endif
