// Precompiled for the library's sources only; headers themselves stay light.
#pragma once
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <nlohmann/json.hpp>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
