# The meter view's behaviour. The description reader runs this file last,
# when the whole panel is built, with the meter controller bound as
# `controller`, the view's native panel as `panel` and the description's
# folder last on sys.path.
#
# A level meter in each meter area shows the channel's peak level and peak
# hold from -48 to +12 dB; the readouts, the clip indicators and the meters
# follow the plug-in's readings, polled about 30 times a second. The check
# box sets Peak Hold and follows it; Reset resets clip and hold.
#
# Ownership: the meters and the polling task are counted, and this script
# keeps one reference to each (its proxies') until the view closes. Listeners
# are not counted: they are disowned, so that the native side keeps them for
# good. The one that hears the panel die stops the timer and the controller's
# listener and lets go of everything else.

import sys

import _ui
from qorv import ui, util, zntl

FOLDER = sys.path[-1]
VIEW_SIZE = (725, 300)
POLL_PERIOD = 1.0 / 30.0
MIN_LEVEL = -48.0
MAX_LEVEL = 12.0
# A reading at its meter's floor means no signal and shows as -inf, as in the
# host's text report: the peak meter's floor is 20 log10 of the smallest
# normal double (-6153.05 dB; a hundredth of a dB allows for the reading as a
# float), the loudness meter's -120 dB. No reading at all lies below both.
PEAK_FLOOR = -6153.04
LOUDNESS_FLOOR = -120.0

CLIP_ON = (ui.Color(0.82, 0.12, 0.12, 1.0), ui.Color(1.0, 1.0, 1.0, 1.0))
CLIP_OFF = (ui.Color(0.23, 0.16, 0.16, 1.0), ui.Color(0.5, 0.38, 0.38, 1.0))


def find(root, name):
    return ui.ComponentSearch(root).findComponent(root.getName() + "." + name)


def decibels(reading, floor=PEAK_FLOOR):
    if reading <= floor:
        return "-inf"
    text = "%.1f" % reading
    # A level a hair below 0 dB rounds to 0.0, not -0.0.
    return "0.0" if float(text) == 0.0 else text


def disowned(listener):
    # The native object keeps the script object from now on.
    listener.__disown__()
    return listener


def load_mask():
    reader = ui.ImageReader.createImageReader(FOLDER + "ledmask.png")
    if reader is None:
        return None
    # The reader is ours to delete; the image comes with one reference.
    reader.this.acquire()
    return reader.read()


def make_meter(area, mask):
    meter = zntl.LevelMeter(mask) if mask is not None else zntl.LevelMeter()
    meter.setMinLevel(MIN_LEVEL)
    meter.setMaxLevel(MAX_LEVEL)
    meter.setLevel(MIN_LEVEL)
    meter.setHoldLevel(MIN_LEVEL)
    meter.setAmberLevel(-12.0)
    meter.setRedLevel(-3.0)
    meter.setHeadroom(MAX_LEVEL)
    meter.setTicksEnabled(True)
    meter.setTickLabelsEnabled(True)
    meter.setTickAlignment(ui.ALIGN_VERTICAL_BOTTOM)
    meter.setFont(ui.Font("SansSerif", ui.FONT_STYLE_PLAIN, 9))
    meter.setBackgroundColor(ui.Color(0.0, 0.0, 0.0, 1.0))
    area.add(meter, None)
    # The area holds the meter now; the proxy keeps the script's reference.
    util.release(meter)
    return meter


class Channel(object):
    def __init__(self, top, side, mask):
        self.meter = make_meter(ui.castToContainer(find(top, side + "Meter")), mask)
        self.peak = ui.castToLabel(find(top, side + "Peak"))
        self.hold = ui.castToLabel(find(top, side + "Hold"))
        self.loudness = ui.castToLabel(find(top, side + "Loudness"))
        self.clip = ui.castToLabel(find(top, side + "Clip"))
        self.clipped = None

    def show(self, number):
        peak = controller.getPeak(number)
        hold = controller.getPeakHold(number)
        self.meter.setLevel(peak)
        self.meter.setHoldLevel(hold)
        self.peak.setText(decibels(peak))
        self.hold.setText(decibels(hold))
        self.loudness.setText(decibels(controller.getLoudness(number), LOUDNESS_FLOOR))
        clipped = controller.isPeakClipped(number)
        if clipped != self.clipped:
            self.clipped = clipped
            background, text = CLIP_ON if clipped else CLIP_OFF
            self.clip.setBackgroundColor(background)
            self.clip.setForegroundColor(text)


class Poll(ui.TimerTask):
    def __init__(self, view):
        ui.TimerTask.__init__(self)
        self.view = view

    def run(self):
        self.view.poll()


class PeakHoldFollower(ui.ChangeListener):
    def __init__(self, view):
        ui.ChangeListener.__init__(self)
        self.view = view

    def stateChanged(self, event):
        self.view.followPeakHold()


class Action(ui.ActionListener):
    def __init__(self, act):
        ui.ActionListener.__init__(self)
        self.act = act

    def actionPerformed(self, event):
        self.act()


class Closer(util.ReferenceListener):
    def __init__(self, view):
        util.ReferenceListener.__init__(self)
        self.view = view

    def removeReferences(self, dead):
        view, self.view = self.view, None
        if view is not None:
            view.close()


class View(object):
    def __init__(self):
        panel.setSize(VIEW_SIZE[0], VIEW_SIZE[1])
        content = panel.getContentPane()
        top = ui.castToContainer(content.getComponent(content.getComponentCount() - 1))
        mask = load_mask()
        self.channels = [Channel(top, "left", mask), Channel(top, "right", mask)]
        if mask is not None:
            # The meters hold the mask.
            util.release(mask)
        self.peakHold = ui.castToCheckBox(find(top, "peakHold"))
        reset = ui.castToButton(find(top, "reset"))
        self.closed = False

        self.peakHold.addActionListener(disowned(Action(self.setPeakHold)))
        reset.addActionListener(disowned(Action(self.reset)))
        self.follower = disowned(PeakHoldFollower(self))
        controller.addChangeListener(self.follower)
        self.followPeakHold()

        self.task = Poll(self)
        self.timer = ui.Timer.create(self.task, 0.0, POLL_PERIOD, True)
        # The timer holds the task now; the proxy keeps the script's reference.
        util.release(self.task)
        panel.addReferenceListener(disowned(Closer(self)))
        self.poll()

    def poll(self):
        if not self.closed:
            for number, channel in enumerate(self.channels):
                channel.show(number)

    def followPeakHold(self):
        if not self.closed:
            self.peakHold.setSelected(controller.isPeakHoldEnabled())

    def setPeakHold(self):
        if not self.closed:
            controller.setPeakHoldEnabled(self.peakHold.isSelected())

    def reset(self):
        if not self.closed:
            for number in (0, 1):
                controller.resetClip(number)
                controller.resetPeakHold(number)
            self.poll()

    def close(self):
        self.closed = True
        if self.timer is not None:
            self.timer.cancel()
            _ui.delete_Timer(self.timer)
            self.timer = None
        controller.removeChangeListener(self.follower)
        # Dropping the proxies drops the script's references: the task and
        # the meters go with them.
        self.task = None
        self.channels = []
        self.peakHold = None


view = View()
