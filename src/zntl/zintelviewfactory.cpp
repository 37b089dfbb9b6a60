#include "zntl/zintelviewfactory.h"

#include "ui/nativepanel.h"
#include "ui/xmlreader.h"
#include "util/file.h"
#include "util/log.h"
#include "util/refcount.h"
#include "zntl/python/scripting.h"
#include "zntl/zintelcontroller.h"

#include <cstdlib>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zntl {

namespace {

const char DATA_FOLDER[] = "Quorvane Zintel Demo Data/";

// Unregisters the listeners that a view's scripts registered through its
// meter controller when the view's panel dies, so that no parameter change
// reaches them afterwards. It deletes itself then. A script's own clean-up
// that hears of the death after it may still remove its listener: the
// controller remembers what was taken out.
class _ViewListeners : public util::ReferenceListener {
public:
    explicit _ViewListeners(ZintelController* controller)
        : m_controller(controller)
    {
    }

    void removeReferences(const util::RefCount*) override
    {
        m_controller->removeChangeListeners();
        delete this;
    }

private:
    // Never released, so always there.
    ZintelController* m_controller;
};

}

ZintelViewFactory::ZintelViewFactory()
{
}

ZintelViewFactory::~ZintelViewFactory()
{
}

ui::NativePanel* ZintelViewFactory::createView(ui::NativePeerType type, hwk::Controller* controller) const
{
    const char* moduleName = getModuleName();
    if (0 == moduleName) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "ZintelViewFactory: failed to get module name.";
        return 0;
    }
    const std::unique_ptr<char, void (*)(void*)> folder(util::get_module_path(moduleName), free);
    if (!folder) {
        UTIL_LOG(util::LOG_LEVEL_WARNING) << "ZintelViewFactory: failed to get module path.";
        return 0;
    }
    ZintelController* meterController = new ZintelController(controller, moduleName);
#if defined(__SANITIZE_ADDRESS__)
    // Never released: the scripts rely on it for as long as they run. What
    // it keeps is therefore no leak either.
    __lsan_ignore_object(meterController);
#endif
    const std::string data = std::string(folder.get()) + DATA_FOLDER;
    // Without scripts the description still gives its panel.
    start_scripting((data + "python27.zip").c_str());

    ui::XmlReader::GlobalVariable global = {"controller", "qorv.zntl", "_p_zntl__ZintelController", meterController};
    ui::NativePanel* panel = 0;
    {
        const ui::XmlReader reader((data + "zintel.xml").c_str(), type, &global, 1);
        panel = reader.getNativePanel();
        if (0 != panel) {
            util::retain(panel, __FILE__);
        }
    }
    if (0 != panel) {
        panel->addReferenceListener(new _ViewListeners(meterController));
    }
    return panel;
}

ui::Dimension ZintelViewFactory::getDefaultSize() const
{
    return ui::Dimension(725, 300);
}

}
