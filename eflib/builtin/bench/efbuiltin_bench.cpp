// An empty program: it does no work and exits with 0.
int main(){}
