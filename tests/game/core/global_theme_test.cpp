/*
 * Checks which themes the hub picks for a given phone state and font setting, how they reach
 * controls, how tall popup menu rows become, and how labels get translated. Where a test needs
 * controls, it puts them into the hub's groups first, then runs auto_size or auto_translate and
 * reads the outcome back from the controls. The translation table and its locale sit behind a
 * global accessor, so the test that fills them also resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/i18n/translations.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/popup_menu.hpp"
#include "engine/ui/theme.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/global.hpp"

namespace {

using game::Global;
using game::svc;

class HubThemes : public game::fakes::ServicesTest {
protected:
    // A desktop run, or one that behaves as on a phone.
    void phone(bool on) {
        // Set for both values of the flag, so as_mobile is the only difference between the two
        // runs.
        hub.debug_build = true;
        hub.as_mobile = on;
    }
    template <class T>
    T* control_in(std::string_view group) {
        auto* c = tree.root()->make_child<T>();
        c->add_to_group(std::string(group));
        return c;
    }
    // The theme must define this entry, because the lookup result is dereferenced directly.
    static int font_size(const engine::Theme& t) { return *t.font_size("Default", "font_size"); }

    Global& hub = svc().global;
};

TEST_F(HubThemes, TheBiggerFormOnlyWithBiggerFontOnAPhone) {
    struct Case {
        bool phone, bigger_font, bigger;
    };
    // Only the last row expects the bigger form: a phone alone or the setting alone leaves all
    // three themes as they were.
    const Case cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    phone(false);
    hub.bigger_font = false;
    // Taken while the normal form is in force. The loop compares against these held themes and
    // also reads the normal font size from one of them after the hub has switched.
    const auto normal_main = hub.theme(), normal_square = hub.square_button_theme(), normal_bold = hub.bold_label();
    for (const Case& c : cases) {
        phone(c.phone);
        hub.bigger_font = c.bigger_font;
        EXPECT_EQ(hub.theme() != normal_main, c.bigger) << c.phone << c.bigger_font;
        EXPECT_EQ(hub.square_button_theme() != normal_square, c.bigger) << c.phone << c.bigger_font;
        EXPECT_EQ(hub.bold_label() != normal_bold, c.bigger) << c.phone << c.bigger_font;
        // The scaled size is rounded to the nearest whole number, so a product of 22.5 is expected
        // as 23, where a plain cast would give 22.
        const int expected = c.bigger ? static_cast<int>(std::round(font_size(*normal_main) * Global::BIGGER_SCALE))
                                      : font_size(*normal_main);
        EXPECT_EQ(font_size(*hub.theme()), expected);
    }
}

TEST_F(HubThemes, EachThemeGivesItsOwnLook) {
    auto* square = control_in<engine::Button>(Global::SQUARE_BUTTON_GROUP);
    auto* plain = control_in<engine::Button>(Global::BIGGER_GROUP);
    auto* bold = control_in<engine::Label>(Global::BOLD_LABEL_GROUP);
    auto* label = control_in<engine::Label>(Global::BIGGER_GROUP);
    hub.auto_size();
    EXPECT_EQ(square->theme_stylebox("normal").corner_radius[0], 0.0f);
    EXPECT_GT(plain->theme_stylebox("normal").corner_radius[0], 0.0f);
    EXPECT_EQ(bold->theme_font(), engine::fonts().find("bold"));
    EXPECT_GT(bold->theme_constant("outline_size"), 0);
    EXPECT_EQ(label->theme_constant("outline_size"), 0);
}

TEST_F(HubThemes, AutoSizeHandsOutTheThemesAndFollowsBiggerFont) {
    phone(true);
    hub.bigger_font = true;
    auto* big = control_in<engine::Label>(Global::BIGGER_GROUP);
    auto* square = control_in<engine::Button>(Global::SQUARE_BUTTON_GROUP);
    auto* bold = control_in<engine::Label>(Global::BOLD_LABEL_GROUP);
    // Belongs to no group, so the pass must leave it without a theme of its own.
    auto* other = tree.root()->make_child<engine::Label>();
    hub.auto_size();
    EXPECT_EQ(big->theme(), hub.theme());
    EXPECT_EQ(square->theme(), hub.square_button_theme());
    EXPECT_EQ(bold->theme(), hub.bold_label());
    EXPECT_EQ(other->theme(), nullptr);
    const int bigger_size = big->theme_font_size();

    hub.bigger_font = false;  // the setting re-applies them at once
    EXPECT_EQ(big->theme(), hub.theme());
    EXPECT_EQ(square->theme(), hub.square_button_theme());
    EXPECT_EQ(bold->theme(), hub.bold_label());
    // The equality checks alone would also pass if the hub kept its bigger themes; the smaller
    // size proves that the form changed.
    EXPECT_LT(big->theme_font_size(), bigger_size);
}

TEST_F(HubThemes, PhoneMenusGetTheirRowGapInBothForms) {
    // Asks the hub for its theme on every call, since a change of form can put another theme in
    // place.
    auto row_height = [&] { return *hub.theme()->constant("PopupMenu", "item_height"); };
    phone(false);
    const int desktop = row_height();
    hub.setup_theme();
    EXPECT_EQ(row_height(), desktop);

    phone(true);
    for (bool bigger : {false, true}) {
        hub.bigger_font = bigger;
        hub.setup_theme();
        hub.setup_theme();  // the loader runs it again
        const engine::Theme& t = *hub.theme();
        const float line = engine::font_metrics().line_height(*t.font("Default", "font"), font_size(t));
        // The height is built from the line height, not from the previous row height, so the
        // second setup must not add the gap again. A line of 22.3 gives 23 plus one separation,
        // however often setup runs.
        EXPECT_EQ(row_height(), static_cast<int>(std::ceil(line)) + Global::MOBILE_MENU_SEPARATION) << bigger;
        EXPECT_EQ(*t.constant("PopupMenu", "v_separation"), Global::MOBILE_MENU_SEPARATION);
    }
}

TEST_F(HubThemes, AutoTranslateShowsTheTranslationAndKeepsTheKey) {
    ASSERT_TRUE(engine::translations().load_csv_text("keys,en,zh\nHELLO,Hello,Ni hao\n", "test").ok());
    auto* marked = control_in<engine::Label>(Global::AUTO_GROUP);
    auto* unmarked = tree.root()->make_child<engine::Label>();
    for (engine::Label* l : {marked, unmarked}) {
        // With the label's own translation off, a translated text can only come from the hub's
        // pass.
        l->set_auto_translate(false);
        l->set_text("HELLO");
    }
    hub.auto_translate();
    EXPECT_EQ(marked->shown_text(), "Hello");
    EXPECT_EQ(marked->text(), "HELLO");
    EXPECT_EQ(unmarked->shown_text(), "HELLO");

    // The second pass finds the other language only because text() still holds HELLO; had the
    // first pass stored Hello there, no key would match.
    engine::translations().set_locale("zh");
    hub.auto_translate();
    EXPECT_EQ(marked->shown_text(), "Ni hao");
    engine::translations().set_locale("en");
    engine::translations().clear();
}

}  // namespace
