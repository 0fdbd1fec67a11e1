// Loaded at run time by the tests of the dynamic-library helpers.
extern "C" __declspec(dllexport) int ProbeAnswer()
{
    return 42;
}
