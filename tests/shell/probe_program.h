// The program as a probe runs it: on the offscreen platform unless told
// otherwise, with an empty program folder of its own as its argument.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <vector>

struct ProbeProgram {
    explicit ProbeProgram(char* program)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        args = {program, path.data(), nullptr};
    }
    QTemporaryDir folder;
    QByteArray path = folder.path().toLocal8Bit();
    std::vector<char*> args;
    int count = 2;
};
