// A library that does nothing: planted_files_test copies it into a folder under another name
// to see whether the program would load it from there.
extern "C" __declspec(dllexport) int PlantedLibraryLoaded() {
    return 1;
}
