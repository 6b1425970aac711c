#pragma once
#include <QByteArray>

// The device's unique id as the operating system reports it (empty where it reports none).
namespace Device {

QByteArray unique_id();
void set_unique_id_override(const QByteArray& id);  // tests stand for another device; empty clears

}  // namespace Device
