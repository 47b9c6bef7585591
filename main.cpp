#include <QApplication>
#include "forms/form1.h"
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
