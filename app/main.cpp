#include "app/DIdudeviRer.h"

int main(int argc, char** argv) {
    DIdudeviRer app(argc, argv);
    return app.InitInstance();
}
