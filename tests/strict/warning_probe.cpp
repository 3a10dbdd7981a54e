// One warning in a file built with our own code's warnings: in a strict build it must stop
// the build (Build.OurWarningsAreErrors builds it, on demand).
int main()
{
    int unused = 0;
    return 0;
}
