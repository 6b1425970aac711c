/*
 * Reaches the picker plugin through calls and signals named by text, so nothing here needs the
 * plugin's type. take finds it and wires its three notices to the slots, which pass them on as
 * typed signals. A capture asked for with request_camera_image returns no result; the outcome
 * arrives later through those signals.
 */
#include "engine/plugins/ImagePicker.h"

#include "engine/MetaCall.h"
#include "engine/Plugins.h"

#include <QVariantMap>

ImagePicker::ImagePicker(QObject* plugin, QObject* owner) : QObject(owner), _plugin(plugin) {}

ImagePicker* ImagePicker::take(QObject* owner) {
    QObject* plugin = Plugins::find(PLUGIN);
    if (!plugin) return nullptr;
    auto* picker = new ImagePicker(plugin, owner);
    // The && chain stops at the first connection that fails, and a picker with only some of them
    // is deleted here, so owner is left no half-wired child.
    const bool complete = MetaCall::connect_signal(plugin, "image_delivered", picker, "_on_image(QVariantList)") > 0 &&
                          MetaCall::connect_signal(plugin, "error", picker, "_on_error(QString)") > 0 &&
                          MetaCall::connect_signal(plugin, "permission_denied", picker, "_on_denied()") > 0;
    if (!complete) {
        delete picker;
        return nullptr;
    }
    return picker;
}

void ImagePicker::set_options(const Options& o) {
    MetaCall::call(_plugin, "set_options",
                   {QVariantMap{{QStringLiteral("max_width"), o.max_width},
                                {QStringLiteral("max_height"), o.max_height},
                                {QStringLiteral("keep_aspect"), o.keep_aspect},
                                {QStringLiteral("format"), QStringLiteral("jpeg")},
                                {QStringLiteral("jpeg_quality"), o.jpeg_quality},
                                {QStringLiteral("correct_orientation"), o.upright},
                                {QStringLiteral("use_front_camera"), o.front_camera}}});
}

void ImagePicker::request_camera_image() { MetaCall::call(_plugin, "request_camera_image"); }
