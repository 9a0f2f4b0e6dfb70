#pragma once

// What the studio's benchmark programs read besides their own code, compiled once ahead for all of them: each is one
// file, which spent most of its compile time on these.
#include "app/CommonAppHeaders.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QQmlComponent>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <iostream>
