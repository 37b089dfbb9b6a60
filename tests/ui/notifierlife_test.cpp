// The toolkit's notifiers that are not widgets' models: components telling
// of their bounds and of mouse events, images of their tiles and native
// panels of their view's frame. A listener may let go of the last reference
// to the notifier while it is told.
#include "support/componentprobes.h"
#include "support/listenerregistry.h"
#include "support/notifierlife.h"
#include "ui/bufferedimage.h"
#include "ui/carbonpanel.h"
#include "ui/event.h"
#include "ui/imageproducer.h"
#include "ui/nativepanel.h"
#include "util/ref.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qorvtest::ProbeComponent;

struct MakeComponent {
    static util::Ref<ProbeComponent> make() { return util::adopt(new ProbeComponent()); }
};

// Moved, then resized: the second is told after a listener dropped the
// component on the first.
struct MoveAndResize {
    static void fire(ui::Component& component) { component.setBounds(ui::Rectangle(1, 2, 3, 4)); }
};

template <unsigned int ID>
struct Mouse {
    static void fire(ProbeComponent& component)
    {
        ui::MouseEvent e(&component, ID, 0.0, 0, 1, 1, 1, false);
        component.processEvent(e);
    }
};

// As a wheel event bubbles up to an ancestor that takes it: only the target
// under the pointer is held by the dispatcher.
struct Wheel {
    static void fire(ProbeComponent& component)
    {
        ui::MouseWheelEvent e(&component, 0.0, 0, 1, 1, ui::SCROLL_TYPE_WHEEL, 1, 1);
        component.processEvent(e);
    }
};

struct MakeImage {
    static util::Ref<ui::BufferedImage> make() { return util::adopt(new ui::BufferedImage(16, 16)); }
};

// Locked before any listener is there.
struct MakeLockedImage {
    static util::Ref<ui::BufferedImage> make()
    {
        util::Ref<ui::BufferedImage> image = MakeImage::make();
        EXPECT_NE(nullptr, image->getWritableTile(0, 0));
        return image;
    }
};

struct LockTile {
    static void fire(ui::BufferedImage& image) { image.getWritableTile(0, 0); }
};

struct UnlockTile {
    static void fire(ui::BufferedImage& image) { image.releaseWritableTile(0, 0); }
};

// The image's producer serves its consumers on the image's behalf.
void add_consumer(ui::BufferedImage& image, ui::ImageConsumer* consumer)
{
    image.getSource()->addConsumer(consumer);
}

struct Produce {
    static void fire(ui::BufferedImage& image) { image.getSource()->produce(); }
};

// The creator's reference is the only one besides the view's: dropping it
// lets the view go, and the view the panel.
struct MakePanel {
    static util::Ref<ui::NativePanel> make() { return qorvtest::make_native_panel(); }
};

using Notifications = ::testing::Types<
    qorvtest::Notification<MakeComponent, &ui::Component::addComponentListener, MoveAndResize>,
    qorvtest::Notification<MakeComponent, &ui::Component::addMouseListener, Mouse<ui::MOUSE_EVENT_TYPE_PRESSED>>,
    qorvtest::Notification<MakeComponent, &ui::Component::addMouseMotionListener, Mouse<ui::MOUSE_EVENT_TYPE_DRAGGED>>,
    qorvtest::Notification<MakeComponent, &ui::Component::addMouseWheelListener, Wheel>,
    qorvtest::Notification<MakeImage, &ui::BufferedImage::addTileListener, LockTile>,
    qorvtest::Notification<MakeLockedImage, &ui::BufferedImage::addTileListener, UnlockTile>,
    qorvtest::Notification<MakeImage, &add_consumer, Produce>,
    qorvtest::Notification<MakePanel, &ui::NativePanel::addComponentListener, MoveAndResize>>;

// The stub is nobody's counted object; it holds the component it tells of
// until it has told everyone, whatever a listener sets instead.
TEST(CarbonPanel, KeepsTheComponentItTellsOfUntilEveryoneIsTold)
{
    int handle = 0;
    ui::CarbonPanel carbon(reinterpret_cast<HIViewRef>(&handle));
    qorvtest::DeathNote death;
    {
        const util::Ref<ProbeComponent> component = util::adopt(new ProbeComponent());
        component->addReferenceListener(&death);
        carbon.setComponent(component.get());
    }
    std::vector<qorvtest::ListenerProbe*> journal;
    qorvtest::ListenerProbe dropping(&journal);
    qorvtest::ListenerProbe later(&journal);
    bool diedWhileTelling = false;
    dropping.onTold = [&] {
        carbon.setComponent(nullptr);
        diedWhileTelling = diedWhileTelling || death.dead;
    };
    later.onTold = [&] { diedWhileTelling = diedWhileTelling || death.dead; };
    carbon.addComponentListener(&dropping);
    carbon.addComponentListener(&later);
    carbon.notifyComponentMoved();
    EXPECT_FALSE(diedWhileTelling);
    EXPECT_TRUE(death.dead);
    EXPECT_EQ((std::vector<qorvtest::ListenerProbe*>{&dropping, &later}), journal);
    carbon.removeComponentListener(&dropping);
    carbon.removeComponentListener(&later);
}

}

namespace qorvtest {
INSTANTIATE_TYPED_TEST_SUITE_P(Toolkit, NotifierLife, Notifications);
}
