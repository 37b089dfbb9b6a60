/*
 * Tests of XmlReader, which builds a NativePanel from a description file with a qorvui root, makes
 * components from its elements, runs its scripts and binds globals for them. The fixture writes
 * descriptions into a scratch folder, reads them with a label bound as the global `out`, and
 * fetches the built components from the panel's content pane. The tests cover how values are
 * parsed, the limits on ints, value lengths, script lengths, entity declarations and decoded
 * pixels, how elements nest, how scripts and script files run, how globals are bound, and what
 * happens to files that give nothing to read. Scripting has to be started before any reader runs,
 * which SetUp does.
 */
#include "ui/xmlreader.h"

#include "fontpath/fontpath.h"
#include "support/componentprobes.h"
#include "support/environmentscope.h"
#include "support/layouttree.h"
#include "support/logcapture.h"
#include "support/scratchdir.h"
#include "support/script.h"
#include "ui/absolutelayout.h"
#include "ui/borderlayout.h"
#include "ui/boxlayout.h"
#include "ui/button.h"
#include "ui/checkbox.h"
#include "ui/deferredgraphics.h"
#include "ui/dial.h"
#include "ui/emptyborder.h"
#include "ui/flowlayout.h"
#include "ui/icon.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/nativepanel.h"
#include "ui/panel.h"
#include "ui/scrollpane.h"
#include "ui/separator.h"
#include "ui/tabbedpane.h"
#include "ui/textfield.h"
#include "ui/togglebutton.h"
#include "ui/viewport.h"
#include "util/ref.h"
#include "viewtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using qorvtest::LogCapture;
using qorvtest::ScratchDir;

// Reads descriptions from a scratch folder with a label bound as the script
// global `out`, through which scripts report what they saw.
class XmlReaderTest : public ::testing::Test {
protected:
    // Each test needs the interpreter and the scripting modules before a reader runs scripts;
    // startScripting starts them once, so every later test reuses that first result.
    void SetUp() override { ASSERT_TRUE(viewtest::startScripting()); }

    // The description whose root holds the text, as a file of the folder.
    // Elements of the text start on line 2.
    std::string write(const std::string& content, const std::string& name = "view.xml")
    {
        return m_dir.write(name, "<qorvui>\n" + content + "</qorvui>\n");
    }

    util::Ref<ui::NativePanel> readFile(const std::string& path)
    {
        // The reader is a local and is gone when this returns, so the Ref must hold a reference of
        // its own to the panel for it to outlive the reader that built it.
        const ui::XmlReader::GlobalVariable globals[] = {{"out", "qorv.ui", "_p_ui__Label", m_out.get()}};
        const ui::XmlReader reader(path.c_str(), ui::NATIVE_PEER_TYPE_NSVIEW, globals, 1);
        return util::Ref<ui::NativePanel>::retained(reader.getNativePanel());
    }

    util::Ref<ui::NativePanel> read(const std::string& content) { return readFile(write(content)); }

    // The top-level component built from the description.
    template <typename T = ui::Component>
    T* top(const std::string& content, unsigned int index = 0)
    {
        // m_panel keeps the panel alive, so the pointer returned stays valid only until the next
        // call of top replaces m_panel; a test that calls top again must not go on using the
        // earlier pointer.
        m_panel = read(content);
        ui::Container* contentPane = m_panel ? m_panel->getContentPane() : nullptr;
        // A read that gave no panel, or an index past the content pane's components, fails the
        // test and returns nullptr, which every caller ASSERTs on.
        if (!contentPane || index >= contentPane->getComponentCount()) {
            ADD_FAILURE() << "no component " << index << " in " << content;
            return nullptr;
        }
        // dynamic_cast gives nullptr when the element built a component of another type, and the
        // EXPECT reports that together with the description.
        T* component = dynamic_cast<T*>(contentPane->getComponent(index));
        EXPECT_NE(nullptr, component) << content;
        return component;
    }

    unsigned int topCount(const util::Ref<ui::NativePanel>& panel) const
    {
        return panel->getContentPane()->getComponentCount();
    }

    std::string out() const
    {
        const char* text = m_out->getText();
        // getText may give null, for example after setText(nullptr); the empty string stands in
        // for it so that tests can compare with "".
        return text ? text : "";
    }

    qorvtest::ToolkitScope m_toolkit;
    ScratchDir m_dir;
    // One label serves the whole test: scripts from every read write into it, so a test that reads
    // more than once clears it with setText(nullptr) between reads.
    const util::Ref<ui::Label> m_out = util::adopt(new ui::Label(nullptr));
    util::Ref<ui::NativePanel> m_panel;
};

// Values ---------------------------------------------------------------------

TEST_F(XmlReaderTest, ColorsTakeOneOrTwoDigitsPerComponentAndLogTheLineOfAnythingElse)
{
    // A refused colour leaves whatever background a fresh label has, so the expected value is read
    // from a new label rather than written out.
    const ui::Color initial = util::adopt(new ui::Label(nullptr))->getBackgroundColor();
    // Three or four hex digits give one digit per component, scaled by 15; six or eight give two
    // digits each, scaled by 255; the fourth or eighth digit is alpha. So '#f80' is 15/15, 8/15, 0
    // with alpha 1, and '#ff88' is four one-digit components with alpha 8/15. No '#', a digit that
    // isn't hex, five digits or no digits at all are logged.
    const struct {
        const char* value;
        ui::Color expected;
        bool logged;
    } cases[] = {
        {"#f80", ui::Color(1.0f, 8.0f / 15.0f, 0.0f, 1.0f), false},
        {"#F80", ui::Color(1.0f, 8.0f / 15.0f, 0.0f, 1.0f), false},
        {"#ff880080", ui::Color(1.0f, 136.0f / 255.0f, 0.0f, 128.0f / 255.0f), false},
        {"#ff88", ui::Color(1.0f, 1.0f, 8.0f / 15.0f, 8.0f / 15.0f), false},
        {"#fg0", initial, true},
        {"ff8800", initial, true},
        {"#ff880", initial, true},
        {"#", initial, true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        ui::Label* label = top<ui::Label>("\n<label background-color='" + std::string(c.value) + "'/>\n");
        ASSERT_NE(nullptr, label);
        const ui::Color color = label->getBackgroundColor();
        // Components that come from divisions such as 8/15 are compared with EXPECT_FLOAT_EQ,
        // which allows a few units in the last place.
        EXPECT_FLOAT_EQ(c.expected.getRed(), color.getRed()) << c.value;
        EXPECT_FLOAT_EQ(c.expected.getGreen(), color.getGreen()) << c.value;
        EXPECT_FLOAT_EQ(c.expected.getBlue(), color.getBlue()) << c.value;
        EXPECT_FLOAT_EQ(c.expected.getAlpha(), color.getAlpha()) << c.value;
        const std::vector<std::string> expected =
            c.logged ? std::vector<std::string>{"WARNING: XmlReader: failed to parse color attribute (line 3)."}
                     : std::vector<std::string>{};
        EXPECT_EQ(expected, log.lines()) << c.value;
    }
}

TEST_F(XmlReaderTest, BooleansAreExactlyTrueOrFalse)
{
    // Only the exact lowercase words change a flag. 'FALSE', 'TRUE', '0', '1' and ' false' leave
    // the label's defaults, which the cases show to be enabled, not focusable and visible.
    const struct {
        const char* attributes;
        bool enabled;
        bool focusable;
        bool visible;
    } cases[] = {
        {"enabled='false' focusable='true'", false, true, true},
        {"enabled='true' focusable='false' visible='false'", true, false, false},
        {"enabled='FALSE' visible='0' focusable='TRUE'", true, false, true},
        {"visible=' false' focusable='1'", true, false, true},
    };
    for (const auto& c : cases) {
        ui::Label* label = top<ui::Label>("<label " + std::string(c.attributes) + "/>");
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(c.enabled, label->isEnabled()) << c.attributes;
        EXPECT_EQ(c.focusable, label->isFocusable()) << c.attributes;
        EXPECT_EQ(c.visible, label->isVisible()) << c.attributes;
    }
}

TEST_F(XmlReaderTest, IntsAreReadAsAtoiReadsThemWithinTheRangeTheLayoutsHold)
{
    // Values are read as atoi reads them, within plus or minus MAX_INT_VALUE, which the warning
    // gives as 1000000. Leading white space and a sign are allowed, trailing text is ignored, and
    // text with no digits gives 0. '1000000' is taken as it stands, while '1000001' is refused and
    // leaves x at its default 0.
    const int max = ui::XmlReader::MAX_INT_VALUE;
    const struct {
        const char* value;
        int expected;
        bool refused;
    } cases[] = {
        {" 12px", 12, false},  {"x", 0, false},          {"-7", -7, false},         {"+5", 5, false},
        {"\t\n3", 3, false},   {"", 0, false},           {"1000000", max, false},   {"-1000000", -max, false},
        {"1000001", 0, true},  {"-1000001", 0, true},    {"2147483647", 0, true},   {"2147483648", 0, true},
        {"-2147483648", 0, true}, {"99999999999999999999999", 0, true}, {"-99999999999999999999999", 0, true},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // y is fixed at 3 so that each case also shows that refusing x leaves the rest of the
        // element untouched.
        ui::Label* label = top<ui::Label>("<label y='3' x='" + std::string(c.value) + "'/>");
        ASSERT_NE(nullptr, label);
        // Locations are doubles, so the expected int is converted before comparing.
        EXPECT_EQ(static_cast<double>(c.expected), label->getLocation().x) << "'" << c.value << "'";
        EXPECT_EQ(3.0, label->getLocation().y);
        const std::vector<std::string> expected =
            c.refused ? std::vector<std::string>{"WARNING: XmlReader: ignored x attribute outside -1000000 to 1000000 "
                                                 "(line 2)."}
                      : std::vector<std::string>{};
        EXPECT_EQ(expected, log.lines()) << "'" << c.value << "'";
    }
}

// Values at the bounds of what the reader accepts are applied like any
// other; only values beyond them are refused.
TEST_F(XmlReaderTest, ValuesAtTheirBoundsAreApplied)
{
    // Each lambda reads one attribute back as a double so that a single table can hold them all;
    // box_alignment gives -1 when the panel has no BoxLayout, and no expected value matches that.
    const auto box_alignment = [](ui::Component* c) {
        const ui::BoxLayout* box = dynamic_cast<const ui::BoxLayout*>(static_cast<ui::Container*>(c)->getLayout());
        return box ? box->getAlignment() : -1.0;
    };
    const auto columns = [](ui::Component* c) { return double(static_cast<ui::TextField*>(c)->getColumnCount()); };
    const auto width = [](ui::Component* c) { return c->getBounds().width; };
    const auto height = [](ui::Component* c) { return c->getBounds().height; };
    const auto preferred_width = [](ui::Component* c) { return c->getPreferredSize().width; };
    const auto font_size = [](ui::Component* c) { return double(c->getFont().getSize()); };
    const auto gap = [](ui::Component* c) { return double(static_cast<ui::Label*>(c)->getIconTextGap()); };
    const auto margin_top = [](ui::Component* c) { return double(static_cast<ui::Button*>(c)->getMargin().top); };
    // Each case sits at the lowest or highest value accepted: 0 and 1 for an alignment, 0 for
    // counts and sizes that may not be negative, and plus or minus 1000000 for the rest.
    const struct {
        const char* element;
        double (*read)(ui::Component*);
        double expected;
    } cases[] = {
        {"<panel layout='box' box-layout-alignment='0'/>", box_alignment, 0.0},
        {"<panel layout='box' box-layout-alignment='1'/>", box_alignment, 1.0},
        {"<panel layout='box' box-layout-alignment='0.0'/>", box_alignment, 0.0},
        {"<panel layout='box' box-layout-alignment='1.0'/>", box_alignment, 1.0},
        {"<text-field column-count='0'/>", columns, 0.0},
        {"<text-field column-count='1000000'/>", columns, 1000000.0},
        {"<label width='-1000000'/>", width, -1000000.0},
        {"<label height='1000000'/>", height, 1000000.0},
        {"<label preferred-width='0'/>", preferred_width, 0.0},
        {"<label preferred-width='1000000'/>", preferred_width, 1000000.0},
        {"<label font-size='0'/>", font_size, 0.0},
        {"<label icon-text-gap='-1000000'/>", gap, -1000000.0},
        {"<button margin-top='1000000'/>", margin_top, 1000000.0},
        {"<button margin-top='-1000000'/>", margin_top, -1000000.0},
    };
    for (const auto& c : cases) {
        LogCapture log;
        ui::Component* component = top(c.element);
        ASSERT_NE(nullptr, component) << c.element;
        // An exact match with no warning shows that the value was applied as written, neither
        // clamped nor replaced.
        EXPECT_EQ(c.expected, c.read(component)) << c.element;
        EXPECT_EQ(std::vector<std::string>{}, log.lines()) << c.element;
    }
}

// A locale that writes decimal commas, made by the test: the machine need not
// have one installed.
class DecimalCommaLocale {
public:
    // m_previous copies the current locale's name before anything changes, and LOCPATH makes the C
    // library look for locales in the scratch folder, where localedef writes one.
    explicit DecimalCommaLocale(const ScratchDir& dir)
        : m_previous(setlocale(LC_ALL, nullptr))
        , m_locales("LOCPATH", dir.path().c_str())
    {
        const std::string command = "localedef -c -i de_DE -f UTF-8 '" + dir.path("de_DE.UTF-8") + "' >/dev/null 2>&1";
        // localedef -c can exit with status 1 when it only warned; system returns the wait status,
        // in which exit 1 shows as 0x100, so the mask lets exactly that case through as success.
        EXPECT_EQ(0, system(command.c_str()) & ~0x100) << command;
        // Whether the locale took effect is only recorded here; the test asserts it, so a machine
        // without localedef fails visibly.
        m_active = nullptr != setlocale(LC_ALL, "de_DE.UTF-8");
    }

    // Restores the locale by the name saved before the switch, so the tests that follow are not
    // run with decimal commas.
    ~DecimalCommaLocale() { setlocale(LC_ALL, m_previous.c_str()); }

    bool isActive() const { return m_active; }

private:
    std::string m_previous;
    const qorvtest::EnvironmentScope m_locales;
    bool m_active;
};

TEST_F(XmlReaderTest, FloatsReadAPointWhateverTheLocale)
{
    ScratchDir localeDir;
    const DecimalCommaLocale locale(localeDir);
    ASSERT_TRUE(locale.isActive());
    // The reading the C library gives in this locale.
    ASSERT_EQ(0.0, atof("0.25"));

    // With the C library giving 0 for '0.25' in this locale, the expected 0.25 can only come from
    // a reading that does not depend on LC_NUMERIC.
    ui::Panel* panel = top<ui::Panel>("<panel layout='box' box-layout-alignment='0.25'/>");
    ASSERT_NE(nullptr, panel);
    const ui::BoxLayout* box = dynamic_cast<const ui::BoxLayout*>(panel->getLayout());
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(0.25, box->getAlignment());
}

TEST_F(XmlReaderTest, StringsEndBeforeTheFirstByteBeyondAscii)
{
    // Each value is cut at its first byte above 0x7f: text keeps 'abc' and loses the space and
    // 'def' after the cut, and name keeps only 'n'.
    ui::Label* label = top<ui::Label>("<label name='n\xc3\xa4me' text='abc\xc3\xa9 def'/>");
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("abc", label->getText());
    EXPECT_STREQ("n", label->getName());
}

TEST_F(XmlReaderTest, CommonAttributes)
{
    ui::Label* label = top<ui::Label>("<label name='l' x='4' y='5' width='60' height='20' preferred-width='120' "
                                      "foreground-color='#00f' font-family='Serif' font-size='20' "
                                      "border='empty'/>");
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("l", label->getName());
    EXPECT_EQ(ui::Rectangle(4, 5, 60, 20), label->getBounds());
    // An absent preferred height counts as 0.
    EXPECT_EQ(ui::Dimension(120, 0), label->getPreferredSize());
    EXPECT_EQ(ui::Color(0.0f, 0.0f, 1.0f, 1.0f), label->getForegroundColor());
    EXPECT_EQ(ui::Font("Serif", ui::FONT_STYLE_PLAIN, 20), label->getFont());
    ASSERT_NE(nullptr, dynamic_cast<ui::EmptyBorder*>(label->getBorder()));
    // An empty border adds nothing, so the insets stay 0 on every side.
    EXPECT_EQ(ui::Insets(0, 0, 0, 0), label->getInsets());

    // Any other border word takes the panel's own border away.
    ui::Panel* panel = top<ui::Panel>("<panel border='line' x='7'/>");
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ(nullptr, panel->getBorder());
    EXPECT_EQ(7.0, panel->getLocation().x);
    // A font of its own size only keeps the family.
    label = top<ui::Label>("<label font-size='9'/>");
    ASSERT_NE(nullptr, label);
    // The expected family is the one a fresh label has, so only the size 9 comes from the
    // attribute.
    EXPECT_EQ(ui::Font(util::adopt(new ui::Label(nullptr))->getFont().getFamily(), ui::FONT_STYLE_PLAIN, 9),
              label->getFont());
}

TEST_F(XmlReaderTest, ValuesThatWouldStopTheHostAreIgnoredWithTheirLine)
{
    // The default font size is taken from a new label, because a refused font-size has to leave
    // exactly that size.
    const ui::Font initial = util::adopt(new ui::Label(nullptr))->getFont();
    LogCapture log;
    ui::Label* label = top<ui::Label>("\n\n<label font-family='Serif' font-size='-3'/>");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(ui::Font("Serif", ui::FONT_STYLE_PLAIN, initial.getSize()), label->getFont());

    ui::Panel* panel = top<ui::Panel>("<panel layout='box' box-layout-alignment='1.5'/>");
    ASSERT_NE(nullptr, panel);
    const ui::BoxLayout* box = dynamic_cast<const ui::BoxLayout*>(panel->getLayout());
    ASSERT_NE(nullptr, box);
    // An alignment outside 0 to 1 leaves the box layout at its 0.5 default.
    EXPECT_EQ(0.5, box->getAlignment());
    // 'nan' is refused and logged just like 1.5, so the range check also has to catch NaN, which
    // compares false with both bounds.
    top<ui::Panel>("<panel layout='box' box-layout-alignment='nan'/>");
    ui::TextField* field = top<ui::TextField>("<text-field column-count='-1'/>");
    ASSERT_NE(nullptr, field);
    // A negative column-count leaves the text field at its default of 10 columns.
    EXPECT_EQ(10, field->getColumnCount());
    EXPECT_EQ((std::vector<std::string>{
                  "WARNING: XmlReader: ignored negative font-size attribute (line 4).",
                  "WARNING: XmlReader: ignored box-layout-alignment outside 0 to 1 (line 2).",
                  "WARNING: XmlReader: ignored box-layout-alignment outside 0 to 1 (line 2).",
                  "WARNING: XmlReader: ignored negative column-count attribute (line 2).",
              }),
              log.lines());
}

TEST_F(XmlReaderTest, LayoutWords)
{
    // Layout words must be exact and lowercase: no layout, 'grid' or 'Box' gives a flow layout.
    // flow-layout-alignment applies only to a flow layout and only in lowercase, since 'Left'
    // leaves it centred. box-layout-axis takes 'Y', and 'z' falls back to X.
    const struct {
        const char* attributes;
        const char* layout;
        ui::HorizontalAlignment flowAlignment;
        ui::Axis axis;
    } cases[] = {
        {"", "flow", ui::ALIGN_HORIZONTAL_CENTER, ui::AXIS_X},
        {"flow-layout-alignment='right'", "flow", ui::ALIGN_HORIZONTAL_RIGHT, ui::AXIS_X},
        {"layout='flow' flow-layout-alignment='left'", "flow", ui::ALIGN_HORIZONTAL_LEFT, ui::AXIS_X},
        {"layout='grid' flow-layout-alignment='Left'", "flow", ui::ALIGN_HORIZONTAL_CENTER, ui::AXIS_X},
        {"layout='absolute'", "absolute", ui::ALIGN_HORIZONTAL_CENTER, ui::AXIS_X},
        {"layout='border' flow-layout-alignment='left'", "border", ui::ALIGN_HORIZONTAL_CENTER, ui::AXIS_X},
        {"layout='box' box-layout-axis='Y'", "box", ui::ALIGN_HORIZONTAL_CENTER, ui::AXIS_Y},
        {"layout='box' box-layout-axis='z'", "box", ui::ALIGN_HORIZONTAL_CENTER, ui::AXIS_X},
        {"layout='Box'", "flow", ui::ALIGN_HORIZONTAL_CENTER, ui::AXIS_X},
    };
    for (const auto& c : cases) {
        ui::Panel* panel = top<ui::Panel>("<panel " + std::string(c.attributes) + "/>");
        ASSERT_NE(nullptr, panel);
        const ui::LayoutManager* layout = panel->getLayout();
        // The casts are tried in turn, so a layout of any other class shows as "other" and fails
        // the comparison.
        const std::string kind = dynamic_cast<const ui::FlowLayout*>(layout)       ? "flow"
                                 : dynamic_cast<const ui::BorderLayout*>(layout)   ? "border"
                                 : dynamic_cast<const ui::BoxLayout*>(layout)      ? "box"
                                 : dynamic_cast<const ui::AbsoluteLayout*>(layout) ? "absolute"
                                                                                    : "other";
        EXPECT_EQ(c.layout, kind) << c.attributes;
        if (const ui::FlowLayout* flow = dynamic_cast<const ui::FlowLayout*>(layout)) {
            EXPECT_EQ(c.flowAlignment, flow->getAlignment()) << c.attributes;
        }
        if (const ui::BoxLayout* box = dynamic_cast<const ui::BoxLayout*>(layout)) {
            EXPECT_EQ(c.axis, box->getAxis()) << c.attributes;
            // None of these cases sets box-layout-alignment, so every box layout keeps the 0.5
            // default.
            EXPECT_EQ(0.5, box->getAlignment()) << c.attributes;
        }
    }
}

TEST_F(XmlReaderTest, ButtonAttributes)
{
    // The 7 by 3 size is what the icon checks below read back, proving the file itself was loaded.
    const unsigned char red[4] = {255, 0, 0, 255};
    viewtest::writePng(m_dir.path("icon.png"), 7, 3, red);
    const std::string attributes =
        " action-command='go' horizontal-alignment='left' horizontal-text-alignment='right' icon='icon.png'"
        " icon-text-gap='9' margin-top='1' margin-right='4' rollover-enabled='false' selected='true'"
        " selected-icon='icon.png' text='Reset' vertical-alignment='top' vertical-text-alignment='bottom'";
    // Each of the three button elements has to take the same attributes and give the same results.
    for (const std::string element : {"button", "check-box", "toggle-button"}) {
        ui::AbstractButton* button = top<ui::AbstractButton>("<" + element + attributes + "/>");
        ASSERT_NE(nullptr, button);
        // Margins default differently per kind, so left and bottom come from a fresh button of the
        // same kind, while top 1 and right 4 come from the attributes, in the order top, left,
        // bottom, right.
        const ui::Insets defaults =
            element == "button"       ? util::adopt(new ui::Button(nullptr))->getMargin()
            : element == "check-box" ? util::adopt(new ui::CheckBox(nullptr))->getMargin()
                                     : util::adopt(new ui::ToggleButton(nullptr))->getMargin();
        EXPECT_STREQ("go", button->getActionCommand()) << element;
        EXPECT_EQ(ui::ALIGN_HORIZONTAL_LEFT, button->getHorizontalAlignment()) << element;
        EXPECT_EQ(ui::ALIGN_HORIZONTAL_RIGHT, button->getHorizontalTextAlignment()) << element;
        ASSERT_NE(nullptr, button->getIcon()) << element;
        EXPECT_EQ(7, button->getIcon()->getWidth());
        EXPECT_EQ(3, button->getIcon()->getHeight());
        EXPECT_NE(nullptr, button->getSelectedIcon()) << element;
        // No pressed-icon attribute is given, so that icon stays null while the selected icon is
        // set.
        EXPECT_EQ(nullptr, button->getPressedIcon()) << element;
        EXPECT_EQ(9, button->getIconTextGap()) << element;
        EXPECT_EQ(ui::Insets(1, defaults.left, defaults.bottom, 4), button->getMargin()) << element;
        EXPECT_FALSE(button->isRolloverEnabled()) << element;
        EXPECT_TRUE(button->isSelected()) << element;
        EXPECT_STREQ("Reset", button->getText()) << element;
        EXPECT_EQ(ui::ALIGN_VERTICAL_TOP, button->getVerticalAlignment()) << element;
        EXPECT_EQ(ui::ALIGN_VERTICAL_BOTTOM, button->getVerticalTextAlignment()) << element;
    }
    // Even without attributes each element builds its own concrete class, which the dynamic_cast
    // in top checks.
    EXPECT_NE(nullptr, top<ui::Button>("<button/>"));
    EXPECT_NE(nullptr, top<ui::CheckBox>("<check-box/>"));
    EXPECT_NE(nullptr, top<ui::ToggleButton>("<toggle-button/>"));
}

TEST_F(XmlReaderTest, ImagesThatDoNotLoadAreIgnoredWithTheirLine)
{
    // A file that exists but is not an image fails like a missing one: both attributes are left
    // null.
    m_dir.write("not.png", "not an image");
    LogCapture log;
    ui::Label* label = top<ui::Label>("<label icon='missing.png' disabled-icon='not.png'/>");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(nullptr, label->getIcon());
    EXPECT_EQ(nullptr, label->getDisabledIcon());
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(2, std::count(lines.begin(), lines.end(),
                            "WARNING: XmlReader: failed to load image attribute (line 2)."));
}

// Costs and special files ----------------------------------------------------

// The tree keeps entity references, and every fetch of a value would expand
// them anew, beyond the XML library's own bound: a 5000-byte entity named
// 200 times would give a label a megabyte of text. Declarations are refused,
// so a description that uses one does not parse.
TEST_F(XmlReaderTest, EntityDeclarationsAreRefusedWithTheirLine)
{
    const std::string big = "<!ENTITY big '" + std::string(5000, 'x') + "'>\n";
    std::string references;
    for (int i = 0; i < 200; ++i) {
        references += "&big;";
    }
    LogCapture log;
    const util::Ref<ui::NativePanel> used = readFile(m_dir.write(
        "used.xml", "<?xml version='1.0'?>\n<!DOCTYPE qorvui [\n" + big + "]>\n<qorvui><label text='" + references +
                        "'/></qorvui>\n"));
    ASSERT_NE(nullptr, used.get());
    EXPECT_EQ(0u, topCount(used));
    std::vector<std::string> lines = log.lines();
    EXPECT_NE(lines.end(),
              std::find(lines.begin(), lines.end(), "WARNING: XmlReader: refused entity declaration (line 3)."));

    // Declared and never used, they change nothing else.
    LogCapture unusedLog;
    const util::Ref<ui::NativePanel> unused = readFile(m_dir.write(
        "unused.xml", "<!DOCTYPE qorvui [\n<!NOTATION png SYSTEM 'png'>\n" + big +
                          "<!ENTITY % part 'x'>\n<!ENTITY picture SYSTEM 'a.png' NDATA png>\n]>\n"
                          "<qorvui><label name='kept'/></qorvui>\n"));
    ASSERT_EQ(1u, topCount(unused));
    EXPECT_STREQ("kept", unused->getContentPane()->getComponent(0)->getName());
    EXPECT_EQ((std::vector<std::string>{"WARNING: XmlReader: refused entity declaration (line 3).",
                                        "WARNING: XmlReader: refused entity declaration (line 4).",
                                        "WARNING: XmlReader: refused entity declaration (line 5)."}),
              unusedLog.lines());
}

TEST_F(XmlReaderTest, LongValuesSkipTheirElementAndLongScriptsDoNotRun)
{
    // MAX_VALUE_LENGTH is the longest value accepted, 4096 bytes by the warning: 'longest' exactly
    // fits, and one byte more skips the whole element.
    const std::string longest(ui::XmlReader::MAX_VALUE_LENGTH, 'a');
    LogCapture log;
    const util::Ref<ui::NativePanel> panel =
        read("<label name='longest' text='" + longest + "'/>\n"
             "<panel x='1' name='" + longest + "a'>\n<label/>\n<script>out.setText('ran')</script>\n</panel>\n"
             "<dial><tick angle='1'/>\n<tick angle='2' icon='" + longest + "b'/><tick angle='3'/></dial>\n");
    ASSERT_EQ(2u, topCount(panel));
    const ui::Label* label = dynamic_cast<ui::Label*>(panel->getContentPane()->getComponent(0));
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(longest, label->getText());
    EXPECT_EQ("", out());
    const ui::Dial* dial = dynamic_cast<ui::Dial*>(panel->getContentPane()->getComponent(1));
    ASSERT_NE(nullptr, dial);
    ASSERT_EQ(2u, dial->getTickCount());
    EXPECT_EQ(1.0f, dial->getTickAngle(0));
    EXPECT_EQ(3.0f, dial->getTickAngle(1));
    EXPECT_EQ((std::vector<std::string>{
                  "WARNING: XmlReader: skipped element with an attribute value longer than 4096 bytes (line 3).",
                  "WARNING: XmlReader: skipped element with an attribute value longer than 4096 bytes (line 8).",
              }),
              log.lines());

    // A script of the longest length runs; one byte more and it does not.
    std::string script = "out.setText('ran')\n#";
    // resize pads with 'x' after the '#', so the padding is a Python comment and the script is
    // exactly MAX_SCRIPT_LENGTH bytes long.
    script.resize(ui::XmlReader::MAX_SCRIPT_LENGTH, 'x');
    read("<script>" + script + "</script>");
    EXPECT_EQ("ran", out());
    // Clears out so that the next read can show its script did not run.
    m_out->setText(nullptr);
    LogCapture scriptLog;
    read("\n<script><![CDATA[" + script + "]]>x</script>");
    EXPECT_EQ("", out());
    EXPECT_EQ((std::vector<std::string>{"WARNING: XmlReader: skipped script longer than 1048576 bytes (line 3)."}),
              scriptLog.lines());
}

// Lays the panel out in a size of its own and paints it into a recording.
void lay_out_and_paint(ui::NativePanel& panel)
{
    // A fixed 320 by 240 size gives the layouts a real area to share out before painting.
    panel.setBounds(0, 0, 320, 240);
    qorvtest::lay_out_tree(panel);
    ui::DeferredGraphics g;
    // Painting into a DeferredGraphics runs every component's paint path without a native surface.
    panel.paint(g);
}

// Each of these once overflowed the arithmetic of a layout or a delegate
// (the sanitizer build stopped on them): the reader now ignores ints beyond
// what the layouts hold.
TEST_F(XmlReaderTest, IntsBeyondTheLayoutsRangeAreIgnoredWithTheirLine)
{
    const struct {
        const char* content;
        const char* attribute;
    } cases[] = {
        {"<text-field width='-2147483648' scroll-offset='1'/>", "width"},
        {"<panel><panel width='-2147483648'><label/></panel></panel>", "width"},
        {"<panel><label preferred-width='2147483647'/><label/></panel>", "preferred-width"},
        {"<panel><panel layout='box' width='-2147483648'><label/></panel></panel>", "width"},
        {"<panel><panel layout='border' height='-2147483648'><center><label/></center></panel></panel>", "height"},
        {"<panel><scroll-pane height='-2147483648'><label/></scroll-pane></panel>", "height"},
        {"<panel><tabbed-pane height='-2147483648'><label/></tabbed-pane></panel>", "height"},
        {"<button margin-top='2147483647'/>", "margin-top"},
        {"<button border='empty' margin-left='-2147483648' text='a'/>", "margin-left"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const util::Ref<ui::NativePanel> panel = read(c.content);
        // lay_out_and_paint takes a reference, so read has to have given a panel here.
        lay_out_and_paint(*panel);
        EXPECT_EQ(std::vector<std::string>{"WARNING: XmlReader: ignored " + std::string(c.attribute) +
                                           " attribute outside -1000000 to 1000000 (line 2)."},
                  log.lines())
            << c.content;
    }
}

// Within the range, many children still add up beyond int: the layouts
// saturate.
TEST_F(XmlReaderTest, ManyLargeChildrenLayOutWithinInt)
{
    // 2200 children each preferring 1000000 add up to 2.2e9, more than INT_MAX's 2147483647, so a
    // flow or box layout that sums them has to stop at INT_MAX.
    std::string labels;
    for (int i = 0; i < 2200; ++i) {
        labels += "<label preferred-width='1000000' preferred-height='1000000'/>";
    }
    for (const char* layout : {"box", "flow"}) {
        const util::Ref<ui::NativePanel> panel =
            read("<panel layout='flow'><panel layout='" + std::string(layout) + "'>" + labels + "</panel></panel>");
        lay_out_and_paint(*panel);
        ui::Container* outer = dynamic_cast<ui::Container*>(panel->getContentPane()->getComponent(0));
        ASSERT_NE(nullptr, outer);
        ui::Container* inner = dynamic_cast<ui::Container*>(outer->getComponent(0));
        ASSERT_NE(nullptr, inner);
        // The inner panel prefers more than an int holds; so does the box's
        // last child's position.
        EXPECT_EQ(INT_MAX, inner->getWidth()) << layout;
        if (std::string("box") == layout) {
            // Child 2199's x is the sum of the 2199 widths before it, about 2.2e9, so it too stops
            // at INT_MAX.
            EXPECT_EQ(INT_MAX, inner->getComponent(2199)->getX());
        }
    }
}

// A description may name one image many times: each file is read once and
// its image shared, whatever the path's spelling, so that naming it again
// costs no further decoding and no further pixels.
TEST_F(XmlReaderTest, AnImageFileIsReadOnceHoweverOftenItIsNamed)
{
    ScratchDir temporary;
    // TMPDIR points at a fresh folder so that any temporary files made for archive members can be
    // seen afterwards, and must be gone.
    const qorvtest::EnvironmentScope scope("TMPDIR", temporary.path().c_str());
    const unsigned char blue[4] = {0, 0, 255, 255};
    viewtest::writePng(m_dir.path("back.png"), 4, 2, blue);
    viewtest::writeZip(m_dir.path("parts.zip"), {{"back.png", ScratchDir::read(m_dir.path("back.png"))}});
    ASSERT_EQ(0, mkdir(m_dir.path("sub").c_str(), 0700));
    LogCapture log;
    const util::Ref<ui::NativePanel> panel = read("<panel background-image='back.png'/>\n"
                                                  "<panel background-image='./back.png'/>\n"
                                                  "<panel background-image='sub/../back.png'/>\n"
                                                  "<panel background-image='" + m_dir.path("back.png") + "'/>\n"
                                                  "<panel background-image='parts.zip|back.png'/>\n"
                                                  "<panel background-image='./parts.zip|back.png'/>\n"
                                                  "<panel background-image='missing.png'/>\n"
                                                  "<panel background-image='missing.png'/>\n");
    ASSERT_EQ(8u, topCount(panel));
    std::vector<ui::Image*> images;
    for (unsigned int i = 0; i < 8; ++i) {
        images.push_back(static_cast<ui::Panel*>(panel->getContentPane()->getComponent(i))->getBackgroundImage());
    }
    ASSERT_NE(nullptr, images[0]);
    for (unsigned int i = 1; i < 4; ++i) {
        EXPECT_EQ(images[0], images[i]) << i;
    }
    ASSERT_NE(nullptr, images[4]);
    EXPECT_NE(images[0], images[4]);
    EXPECT_EQ(images[4], images[5]);
    EXPECT_EQ(nullptr, images[6]);
    EXPECT_EQ(nullptr, images[7]);
    EXPECT_EQ((std::vector<std::string>{"WARNING: XmlReader: failed to load image attribute (line 8).",
                                        "WARNING: XmlReader: failed to load image attribute (line 9)."}),
              log.lines());
    // An empty folder shows that whatever was extracted from the archive was removed again.
    EXPECT_EQ(std::vector<std::string>{}, viewtest::listFolder(temporary.path()));
}

// What a description costs ----------------------------------------------------

// A family that is not installed, named on each of 200 labels, is looked up
// once and warned of once, however often the labels are measured and
// painted. The family is this test's own, asked nowhere else in the process.
TEST_F(XmlReaderTest, AFontFamilyThatIsNotInstalledIsLookedUpAndWarnedOfOnce)
{
    std::string labels;
    for (int i = 0; i < 200; ++i) {
        labels += "<label text='x' font-family='No Such Family Labels Qorv'/>\n";
    }
    // The search count is cumulative for the process, so the test compares against the value taken
    // just before reading.
    const unsigned int searches = platform::FontPathTesting::getSearchCount();
    LogCapture log;
    const util::Ref<ui::NativePanel> panel = read("<panel layout='flow'>\n" + labels + "</panel>\n");
    ASSERT_EQ(1u, topCount(panel));
    lay_out_and_paint(*panel);
    // The second layout and paint must add neither a search nor a warning, so the first lookup's
    // failure is remembered.
    lay_out_and_paint(*panel);
    EXPECT_EQ(std::vector<std::string>{"WARNING: Font: Failed to locate font file for 'No Such Family Labels Qorv'."},
              log.lines());
    EXPECT_EQ(searches + 1, platform::FontPathTesting::getSearchCount());
}

// A description's images decode to a budget of pixels in all, so that small
// files of one colour cannot take gigabytes. An image whose file says it
// would go beyond what is left is ignored with its line, without being
// decoded (the second large file here is cut short after its header, so
// decoding it would fail: only the budget's warning shows it was never
// decoded), and ignored again wherever it is named; an image read already
// costs nothing more, and a small one still fits afterwards.
TEST_F(XmlReaderTest, ImagesBeyondTheDescriptionsPixelBudgetAreIgnoredWithTheirLine)
{
    // 2 × 4096 × 4096 is 33554432, the number in the warnings; each 4096 by 4096 file uses exactly
    // half of it.
    ASSERT_EQ(2ul * 4096 * 4096, ui::XmlReader::MAX_DECODED_PIXELS) << "the large files are half the budget each";
    const unsigned char black[4] = {0, 0, 0, 255};
    viewtest::writePng(m_dir.path("half.png"), 4096, 4096, black);
    viewtest::writePng(m_dir.path("dot.png"), 1, 1, black);
    viewtest::writePng(m_dir.path("small.png"), 2, 3, black);
    m_dir.write("cut.png", ScratchDir::read(m_dir.path("half.png")).substr(0, 100));
    LogCapture log;
    const util::Ref<ui::NativePanel> panel = read("<panel background-image='half.png'/>\n"
                                                  "<panel background-image='dot.png'/>\n"
                                                  "<panel background-image='cut.png'/>\n"
                                                  "<label icon='./cut.png'/>\n"
                                                  "<panel background-image='./half.png'/>\n"
                                                  "<panel background-image='small.png'/>\n");
    ASSERT_EQ(6u, topCount(panel));
    const auto background = [&panel](unsigned int i) {
        return static_cast<ui::Panel*>(panel->getContentPane()->getComponent(i))->getBackgroundImage();
    };
    ASSERT_NE(nullptr, background(0));
    EXPECT_EQ(4096, background(0)->getWidth());
    EXPECT_NE(nullptr, background(1));
    EXPECT_EQ(nullptr, background(2));
    EXPECT_EQ(nullptr, static_cast<ui::Label*>(panel->getContentPane()->getComponent(3))->getIcon());
    // The same pointer shows that './half.png' reuses the decoded image instead of counting it
    // again.
    EXPECT_EQ(background(0), background(4));
    ASSERT_NE(nullptr, background(5));
    EXPECT_EQ(2, background(5)->getWidth());
    EXPECT_EQ((std::vector<std::string>{"WARNING: XmlReader: ignored background-image attribute beyond the "
                                        "description's 33554432 decoded pixels (line 4).",
                                        "WARNING: XmlReader: ignored icon attribute beyond the description's "
                                        "33554432 decoded pixels (line 5)."}),
              log.lines());
}

// The image that fills the budget exactly is still shown, and the budget is
// then spent: the next image is ignored with its line, while one read
// already is shown again. The second large file is a copy of the first, a
// file of its own that is decoded anew.
TEST_F(XmlReaderTest, AnImageThatExactlyFillsThePixelBudgetIsShownAndTheNextIsIgnored)
{
    ASSERT_EQ(2ul * 4096 * 4096, ui::XmlReader::MAX_DECODED_PIXELS) << "the large files are half the budget each";
    const unsigned char black[4] = {0, 0, 0, 255};
    viewtest::writePng(m_dir.path("half.png"), 4096, 4096, black);
    m_dir.write("other.png", ScratchDir::read(m_dir.path("half.png")));
    viewtest::writePng(m_dir.path("dot.png"), 1, 1, black);
    LogCapture log;
    const util::Ref<ui::NativePanel> panel = read("<panel background-image='half.png'/>\n"
                                                  "<panel background-image='other.png'/>\n"
                                                  "<panel background-image='dot.png'/>\n"
                                                  "<panel background-image='./half.png'/>\n");
    ASSERT_EQ(4u, topCount(panel));
    const auto background = [&panel](unsigned int i) {
        return static_cast<ui::Panel*>(panel->getContentPane()->getComponent(i))->getBackgroundImage();
    };
    ASSERT_NE(nullptr, background(0));
    ASSERT_NE(nullptr, background(1));
    // Identical bytes in two files still give two images, because sharing goes by the file and not
    // by its content.
    EXPECT_NE(background(0), background(1));
    EXPECT_EQ(4096, background(1)->getWidth());
    EXPECT_EQ(4096, background(1)->getHeight());
    EXPECT_EQ(nullptr, background(2));
    EXPECT_EQ(background(0), background(3));
    EXPECT_EQ((std::vector<std::string>{"WARNING: XmlReader: ignored background-image attribute beyond the "
                                        "description's 33554432 decoded pixels (line 4)."}),
              log.lines());
}

// Structure ------------------------------------------------------------------

TEST_F(XmlReaderTest, UnknownElementsAreSkippedWithTheirSubtree)
{
    // Element names match case-sensitively, so 'Label' is skipped like 'unknown'; the script
    // inside the unknown element never runs.
    const util::Ref<ui::NativePanel> panel =
        read("<unknown><label/><script>out.setText('ran')</script></unknown><Label/><label name='kept'/>");
    ASSERT_EQ(1u, topCount(panel));
    EXPECT_STREQ("kept", panel->getContentPane()->getComponent(0)->getName());
    EXPECT_EQ("", out());
    // The panel the reader returns is always named "root".
    EXPECT_STREQ("root", panel->getName());
}

TEST_F(XmlReaderTest, ABorderLayoutTakesOnlyItsWrappersChildren)
{
    // Children outside the five region wrappers, the script included, are left out; each wrapper's
    // label takes that region.
    ui::Panel* panel = top<ui::Panel>(
        "<panel layout='border' border='none'>"
        "  <label name='ignored'/><script>out.setText('ran')</script>"
        "  <north><label name='n' preferred-height='10'/></north>"
        "  <center><label name='c'/></center>"
        "  <south><label name='s' preferred-height='20'/></south>"
        "  <west><label name='w' preferred-width='30'/></west>"
        "  <east><label name='e' preferred-width='40'/></east>"
        "</panel>");
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ("", out());
    ASSERT_EQ(5u, panel->getComponentCount());
    // At 200 by 100, north takes height 10 and south 20 at y 80, and west takes width 30 and east
    // 40 at x 160. The centre gets what is left, 130 by 70, less a gap on each side.
    panel->setSize(200, 100);
    const ui::BorderLayout* layout = dynamic_cast<const ui::BorderLayout*>(panel->getLayout());
    ASSERT_NE(nullptr, layout);
    layout->layoutContainer(*panel);
    // The gaps are read from the layout, so the expected bounds hold whatever its defaults are.
    const int h = layout->getHorizontalGap();
    const int v = layout->getVerticalGap();
    const struct {
        const char* name;
        ui::Rectangle bounds;
    } expected[] = {{"n", ui::Rectangle(0, 0, 200, 10)},
                    {"c", ui::Rectangle(30 + h, 10 + v, 130 - 2 * h, 70 - 2 * v)},
                    {"s", ui::Rectangle(0, 80, 200, 20)},
                    {"w", ui::Rectangle(0, 10 + v, 30, 70 - 2 * v)},
                    {"e", ui::Rectangle(160, 10 + v, 40, 70 - 2 * v)}};
    for (unsigned int i = 0; i < 5; ++i) {
        EXPECT_STREQ(expected[i].name, panel->getComponent(i)->getName());
        EXPECT_EQ(expected[i].bounds, panel->getComponent(i)->getBounds()) << expected[i].name;
    }
}

TEST_F(XmlReaderTest, OnlyTheLastTopLevelElementIsLaidOut)
{
    const util::Ref<ui::NativePanel> panel = read("<panel name='first'/><panel name='second'/>");
    ui::Container* contentPane = panel->getContentPane();
    ASSERT_EQ(2u, contentPane->getComponentCount());
    contentPane->setSize(300, 200);
    // Only the last component is laid out, filling the pane: the first keeps a size of 0 by 0,
    // while the second gets the full 300 by 200.
    contentPane->getLayout()->layoutContainer(*contentPane);
    EXPECT_EQ(ui::Dimension(0, 0), contentPane->getComponent(0)->getSize());
    EXPECT_EQ(ui::Rectangle(0, 0, 300, 200), contentPane->getComponent(1)->getBounds());
}

TEST_F(XmlReaderTest, DialTicksInOrder)
{
    const unsigned char green[4] = {0, 255, 0, 255};
    viewtest::writePng(m_dir.path("knob.png"), 5, 6, green);
    // Children that are not ticks, such as the label, are ignored. A tick without an angle gets 0,
    // and 'selected' counts only as 'true', so tick 1 is the selected one. Icons attach to their
    // own tick's index.
    ui::Dial* dial = top<ui::Dial>("<dial action-command='turn' rollover-enabled='false'>"
                                   "<tick angle='-45'/><label/><tick angle='1.5' selected='true' icon='knob.png' "
                                   "rollover-icon='knob.png'/><tick selected='no'/>"
                                   "</dial>");
    ASSERT_NE(nullptr, dial);
    EXPECT_STREQ("turn", dial->getActionCommand());
    EXPECT_FALSE(dial->isRolloverEnabled());
    ASSERT_EQ(3u, dial->getTickCount());
    EXPECT_EQ(-45.0f, dial->getTickAngle(0));
    EXPECT_EQ(1.5f, dial->getTickAngle(1));
    EXPECT_EQ(0.0f, dial->getTickAngle(2));
    EXPECT_EQ(1u, dial->getSelectedTick());
    ASSERT_NE(nullptr, dial->getIcon(1));
    EXPECT_EQ(5, dial->getIcon(1)->getWidth());
    EXPECT_NE(nullptr, dial->getRolloverIcon(1));
    EXPECT_EQ(nullptr, dial->getIcon(0));
}

// More ticks than a dial takes (65536) leave it without the new ticks,
// where the reader used to set the angle of a tick that was never made.
TEST_F(XmlReaderTest, TicksBeyondWhatTheDialTakesAreLeftOut)
{
    std::string ticks;
    // i runs from 0 to 65536 inclusive, giving 65537 ticks, one more than the dial takes, as the
    // warning says.
    for (int i = 0; i <= 65536; ++i) {
        ticks += "<tick/>";
    }
    LogCapture log;
    ui::Dial* dial = top<ui::Dial>("<dial>" + ticks + "</dial>");
    ASSERT_NE(nullptr, dial);
    // The count is refused as a whole, so the dial keeps none of the ticks rather than the first
    // 65536.
    EXPECT_EQ(0u, dial->getTickCount());
    EXPECT_EQ((std::vector<std::string>{"WARNING: DialModel::setTickCount: 65537 ticks are more than 65536."}),
              log.lines());
}

TEST_F(XmlReaderTest, TabsScrollingAndTextFields)
{
    // Each component child becomes a tab titled with its name; the script child runs but adds no
    // tab.
    ui::TabbedPane* tabs = top<ui::TabbedPane>("<tabbed-pane tab-layout='wrap' tab-placement='left'>"
                                               "<panel name='one'/><script>out.setText('tabs')</script>"
                                               "<label name='two'/></tabbed-pane>");
    ASSERT_NE(nullptr, tabs);
    ASSERT_EQ(2, tabs->getTabCount());
    EXPECT_STREQ("one", tabs->getTitleAt(0));
    EXPECT_STREQ("two", tabs->getTitleAt(1));
    EXPECT_EQ(ui::TAB_LAYOUT_WRAP, tabs->getTabLayoutPolicy());
    EXPECT_EQ(ui::TAB_PLACEMENT_LEFT, tabs->getTabPlacement());
    EXPECT_EQ("tabs", out());

    ui::ScrollPane* scrollPane = top<ui::ScrollPane>("<scroll-pane><label name='view'/></scroll-pane>");
    ASSERT_NE(nullptr, scrollPane);
    ASSERT_NE(nullptr, scrollPane->getViewport());
    ASSERT_NE(nullptr, scrollPane->getViewport()->getView());
    EXPECT_STREQ("view", scrollPane->getViewport()->getView()->getName());

    ui::Viewport* viewport = top<ui::Viewport>("<viewport><label name='a'/><label name='b'/></viewport>");
    ASSERT_NE(nullptr, viewport);
    ASSERT_NE(nullptr, viewport->getView());
    // A viewport shows its last child, so 'b' replaces 'a'.
    EXPECT_STREQ("b", viewport->getView()->getName());

    ui::Separator* separator = top<ui::Separator>("<separator name='line'/>");
    ASSERT_NE(nullptr, separator);
    EXPECT_EQ(ui::SEPARATOR_ORIENTATION_HORIZONTAL, separator->getOrientation());

    ui::TextField* field = top<ui::TextField>("<text-field/>");
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(10, field->getColumnCount());
    EXPECT_FALSE(field->isEchoCharSet());
    // Only the first character of echo-char is used, so '*#' gives '*'; an empty value sets no
    // echo character at all.
    field = top<ui::TextField>("<text-field column-count='3' echo-char='*#' scroll-offset='0'/>");
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(3, field->getColumnCount());
    EXPECT_EQ('*', field->getEchoChar());
    field = top<ui::TextField>("<text-field echo-char=''/>");
    ASSERT_NE(nullptr, field);
    EXPECT_FALSE(field->isEchoCharSet());
}

TEST_F(XmlReaderTest, PanelBackgroundImage)
{
    const unsigned char blue[4] = {0, 0, 255, 255};
    viewtest::writePng(m_dir.path("back.png"), 4, 2, blue);
    ui::Panel* panel = top<ui::Panel>("<panel background-image='" + m_dir.path("back.png") + "'/>");
    ASSERT_NE(nullptr, panel);
    ASSERT_NE(nullptr, panel->getBackgroundImage());
    EXPECT_EQ(4, panel->getBackgroundImage()->getWidth());
}

TEST_F(XmlReaderTest, FilesThatGiveNoDescriptionGiveAnEmptyPanel)
{
    // A missing file, an unterminated one, a foreign root, an upper-case root and an empty file
    // each give an empty panel still named 'root', and none of them logs a warning from XmlReader.
    const std::string cases[] = {
        m_dir.path("missing.xml"),
        m_dir.write("broken.xml", "<qorvui><label name='a'>"),
        m_dir.write("foreign.xml", "<ui><label/></ui>"),
        m_dir.write("upper.xml", "<QORVUI><label/></QORVUI>"),
        m_dir.write("empty.xml", ""),
    };
    for (const std::string& file : cases) {
        LogCapture log;
        const util::Ref<ui::NativePanel> panel = readFile(file);
        ASSERT_NE(nullptr, panel.get()) << file;
        EXPECT_EQ(0u, topCount(panel)) << file;
        EXPECT_STREQ("root", panel->getName());
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(std::string::npos, line.find("XmlReader")) << line;
        }
    }
}

// Scripts --------------------------------------------------------------------

TEST_F(XmlReaderTest, AScriptSeesWhatPrecedesItAndIsInTheTree)
{
    // `see` counts the panel's top-level components as a script finds them.
    read("<script>\n"
         "def see(tag):\n"
         "    out.setText((out.getText() or '') + '%s%d ' % (tag, panel.getContentPane().getComponentCount()))\n"
         "see('a')\n"
         "</script>\n"
         "<label/>\n"
         "<script>see('b')</script>\n"
         "<panel><label/><script>see('c')</script></panel>\n"
         "<script>see('d'); see(panel.getName())</script>\n");
    // a0: the first script runs before any element is built. b1: after the label. c1: the inner
    // panel's script runs before that panel joins the content pane. d2: once it has joined. The
    // panel's name is "root".
    EXPECT_EQ("a0 b1 c1 d2 root2 ", out());
}

TEST_F(XmlReaderTest, ScriptErrorsArePrintedAndLaterElementsStillBuilt)
{
    // A runtime error, a SystemExit and a syntax error each print their message and end only their
    // own script: the later label is built and the later script sets 'next', so even SystemExit
    // leaves the process running.
    const struct {
        const char* script;
        const char* printed;
    } cases[] = {
        {"1 / 0", "ZeroDivisionError: division by zero"},
        {"raise SystemExit(4)", "SystemExit: 4"},
        {"def broken(:", "SyntaxError"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        const util::Ref<ui::NativePanel> panel = read("<script>" + std::string(c.script) +
                                                      "</script><label name='after'/><script>out.setText('next')</script>");
        ASSERT_EQ(1u, topCount(panel)) << c.script;
        EXPECT_EQ("next", out()) << c.script;
        std::string printed;
        for (const std::string& line : log.lines()) {
            printed += line + "\n";
        }
        EXPECT_NE(std::string::npos, printed.find(c.printed)) << printed;
        // Clears out so that the next case's 'next' must come from its own script.
        m_out->setText(nullptr);
    }
}

TEST_F(XmlReaderTest, ScriptFilesAreRelativeToTheDescription)
{
    ASSERT_EQ(0, mkdir(m_dir.path("sub").c_str(), 0700));
    m_dir.write("sub/first.py", "shared = 'from a file'\n");
    LogCapture log;
    readFile(m_dir.write("sub/view.xml", "<qorvui>\n<script src='first.py'/>\n"
                                         "<script src='missing.py'>out.setText('text')</script>\n"
                                         "<script>out.setText(shared)</script>\n</qorvui>"));
    EXPECT_EQ("from a file", out());
    EXPECT_EQ((std::vector<std::string>{"WARNING: XmlReader: failed to run python script '" + m_dir.path("sub/") +
                                        "missing.py' (line 3)."}),
              log.lines());
}

TEST_F(XmlReaderTest, DescriptionsHaveNamespacesOfTheirOwnAndAddTheirFoldersToThePath)
{
    for (const char* folder : {"one", "two"}) {
        ASSERT_EQ(0, mkdir(m_dir.path(folder).c_str(), 0700));
    }
    // Each description gets its own globals, so 'secret' from one/ is absent in two/. Each also
    // appends its folder to sys.path, so two/ finds one/ second to last and its own folder last.
    readFile(m_dir.write("one/view.xml", "<qorvui><script>secret = 1</script></qorvui>"));
    readFile(m_dir.write("two/view.xml",
                         "<qorvui><script>out.setText('%s|%s|%s' % ('secret' in globals(), sys.path[-2], "
                         "sys.path[-1]))</script></qorvui>"));
    EXPECT_EQ("False|" + m_dir.path("one/") + "|" + m_dir.path("two/"), out());
}

TEST_F(XmlReaderTest, AQuoteInTheFolderNameStaysInThePath)
{
    // The name holds quotes and a Python statement; getting the path back unchanged shows it
    // reaches sys.path as a value, and the setText inside the name never runs.
    const std::string folder = m_dir.path("it's \"x\"');out.setText('injected');('/");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    m_dir.write("it's \"x\"');out.setText('injected');('/view.xml",
                "<qorvui><script>out.setText(sys.path[-1])</script></qorvui>");
    readFile(folder + "view.xml");
    EXPECT_EQ(folder, out());
}

TEST_F(XmlReaderTest, ZipMembersAreReadThroughTemporaryFilesThatAreAlwaysRemoved)
{
    ScratchDir temporary;
    const qorvtest::EnvironmentScope scope("TMPDIR", temporary.path().c_str());
    const unsigned char white[4] = {255, 255, 255, 255};
    viewtest::writePng(m_dir.path("mask.png"), 3, 2, white);
    viewtest::writeZip(m_dir.path("parts.zip"), {{"ui/hello.py", "out.setText('from the archive')\n"},
                                                 {"raises.py", "out.setText('raised'); 1 / 0\n"},
                                                 {"mask.png", ScratchDir::read(m_dir.path("mask.png"))},
                                                 {"text.png", "not an image"}});
    LogCapture log;
    const util::Ref<ui::NativePanel> panel = read("<script src='parts.zip|raises.py'/>\n"
                                                  "<script src='parts.zip|missing.py'/>\n"
                                                  "<panel background-image='parts.zip|mask.png'>\n"
                                                  "<label icon='parts.zip|text.png'/>\n"
                                                  "<label icon='parts.zip|missing.png'/>\n"
                                                  "<label icon='missing.zip|mask.png'/>\n"
                                                  "</panel>\n"
                                                  "<script src='" + m_dir.path("parts.zip") + "|ui/hello.py'/>\n");
    EXPECT_EQ("from the archive", out());
    ui::Panel* built = dynamic_cast<ui::Panel*>(panel->getContentPane()->getComponent(0));
    ASSERT_NE(nullptr, built);
    ASSERT_NE(nullptr, built->getBackgroundImage());
    EXPECT_EQ(3, built->getBackgroundImage()->getWidth());
    const std::vector<std::string> lines = log.lines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     "WARNING: XmlReader: failed to run python script '" + m_dir.path("parts.zip") +
                                         "|missing.py' (line 3)."));
    for (const char* line : {"5", "6", "7"}) {
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                         "WARNING: XmlReader: failed to load image attribute (line " +
                                             std::string(line) + ")."))
            << line;
    }
    // The temporary folder is empty even though one script raised and one member was not an image.
    EXPECT_EQ(std::vector<std::string>{}, viewtest::listFolder(temporary.path()));
}

// Globals --------------------------------------------------------------------

TEST_F(XmlReaderTest, GlobalsAreBoundInOrderAndThePanelLast)
{
    const util::Ref<ui::Label> other = util::adopt(new ui::Label("other"));
    // Globals are bound in array order. 'lost' has a type string that isn't known, so it is logged
    // and left unbound. 'none' binds None, and the reader's own panel, bound last, replaces the
    // 'panel' given here. A module name may be null.
    const ui::XmlReader::GlobalVariable globals[] = {
        {"out", "qorv.ui", "_p_ui__Label", m_out.get()},
        {"lost", nullptr, "_p_nothing", other.get()},
        {"none", nullptr, "ui::Label *", nullptr},
        {"panel", nullptr, "_p_ui__Label", other.get()},
        {"readable", nullptr, "ui::Label*", other.get()},
    };
    const std::string file = write("<script>out.setText('%s %s %s %s' % (type(panel).__name__, panel.getName(), "
                                   "none, readable.getText()))</script>");
    LogCapture log;
    {
        // The reader is scoped so that all its scripts have run and it is destroyed before out is
        // checked.
        const ui::XmlReader reader(file.c_str(), ui::NATIVE_PEER_TYPE_NSVIEW, globals, 5);
        ASSERT_NE(nullptr, reader.getNativePanel());
    }
    EXPECT_EQ("NativePanel root None other", out());
    EXPECT_EQ((std::vector<std::string>{"WARNING: XmlReader: failed to bind global (lost, _p_nothing)."}), log.lines());
}

TEST_F(XmlReaderTest, BindGlobalMakesNonOwningProxies)
{
    qorvtest::Script script;
    ASSERT_EQ("", script.run("import qorv.ui"));
    ui::Label* label = new ui::Label("kept");
    const util::Ref<ui::Label> holder = util::adopt(label);
    // The proxy does not own the label: this.own() is False, and deleting the name from Python
    // leaves the reference count at 1, the holder's.
    EXPECT_TRUE(ui::XmlReader::bindGlobal(script.getNamespace(), "label", "_p_ui__Label", label));
    EXPECT_EQ("Label kept False", script.eval("'%s %s %s' % (type(label).__name__, label.getText(), "
                                              "label.this.own())"));
    ASSERT_EQ("", script.run("del label"));
    EXPECT_EQ(1, label->getRefCount());
    // A null object binds None and succeeds; a type string that isn't known fails and leaves the
    // name unbound.
    EXPECT_TRUE(ui::XmlReader::bindGlobal(script.getNamespace(), "nothing", "_p_ui__Label", nullptr));
    EXPECT_EQ("None", script.eval("nothing"));
    EXPECT_FALSE(ui::XmlReader::bindGlobal(script.getNamespace(), "unknown", "_p_ui__Unknown", label));
    EXPECT_EQ("False", script.eval("'unknown' in globals()"));
}

using XmlReaderDeathTest = XmlReaderTest;

// A FIFO without a writer blocks whoever opens it for reading, and a device
// never ends: paths that name no regular file fail like missing files, at
// once. The reading runs in a child that an alarm ends, so that a hang
// fails the test instead of hanging it.
TEST_F(XmlReaderDeathTest, PathsThatNameNoRegularFileFailAtOnce)
{
    // The "threadsafe" style starts the child as a fresh run of the test binary instead of only
    // forking the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* name : {"pipe.png", "pipe.py", "pipe.xml"}) {
        ASSERT_EQ(0, mkfifo(m_dir.path(name).c_str(), 0600)) << name;
    }
    // /dev/zero is a device that never ends, reached here through a link with an image's name.
    ASSERT_EQ(0, symlink("/dev/zero", m_dir.path("zero.png").c_str()));
    const std::string file = write("<label icon='pipe.png'/>\n<script src='pipe.py'/>\n"
                                   "<panel background-image='zero.png'/>\n<script>out.setText('after')</script>\n");
    EXPECT_EXIT(
        {
            alarm(5);
            const util::Ref<ui::NativePanel> panel = readFile(file);
            const util::Ref<ui::NativePanel> fromPipe = readFile(m_dir.path("pipe.xml"));
            std::_Exit(2 == topCount(panel) && "after" == out() && fromPipe && 0 == topCount(fromPipe) ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "XmlReader: failed to load image attribute \\(line 2\\)\\..*"
        "XmlReader: failed to run python script '[^']*pipe\\.py' \\(line 3\\)\\..*"
        "XmlReader: failed to load image attribute \\(line 4\\)\\.");
}

TEST_F(XmlReaderDeathTest, ContractViolations)
{
    // A null dictionary for bindGlobal and a null file name for the reader each stop the process
    // with the failed check's text.
    EXPECT_DEATH(ui::XmlReader::bindGlobal(nullptr, "x", "_p_ui__Label", nullptr), "0 != dictionary");
    EXPECT_DEATH(ui::XmlReader(nullptr, ui::NATIVE_PEER_TYPE_NSVIEW, nullptr, 0), "0 != fileName");
}

}
