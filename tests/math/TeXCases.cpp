/*
 * Installs the font before building the boxes that measure with it, and drops them before the base
 * teardown.
 */
#include "TeXCases.h"

#include "math/TeXEngine.h"
#include "math/label/MathBoxes.h"

#include <QApplication>

void TeXFixture::SetUp() {
    AppFixture::SetUp();
    ASSERT_TRUE(TeXEngine::install_font());
    boxes = std::make_unique<MathBoxes>(QApplication::font());
}

void TeXFixture::TearDown() {
    boxes.reset();
    AppFixture::TearDown();
}
