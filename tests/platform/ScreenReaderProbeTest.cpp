#include "OrcaServices.h"

#include <gtest/gtest.h>
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

// GNOME's setting is read in the process and followed when it changes; without a display it
// says nothing. The memory back end stands in for dconf.
TEST(ScreenReaderProbe, DesktopSettingIsFollowed)
{
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("DISPLAY", ":99"); // only looked at, never connected to
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    GSettingsSchema *schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.a11y.applications", TRUE) : nullptr;
    if (!schema)
        GTEST_SKIP() << "the desktop's settings schemas are not installed";
    GSettings *settings = g_settings_new_full(schema, nullptr, nullptr);
    for (const bool on : {true, false, true}) {
        g_settings_set_boolean(settings, "screen-reader-enabled", on);
        EXPECT_EQ(TLinuxScreenReaderProbe::DesktopSettingSaysSo(), on) << on;
    }
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_FALSE(TLinuxScreenReaderProbe::DesktopSettingSaysSo());
    g_object_unref(settings);
    g_settings_schema_unref(schema);
}
