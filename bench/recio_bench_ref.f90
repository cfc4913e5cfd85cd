! Baseline of recio_bench: the same record-file work done by gfortran's run-time library.
! Usage: recio_bench_ref MODE N FILE, MODE one of fmt-write, fmt-read, unf-write, unf-read.
! Prints the seconds the work took and a checksum of what was read or written.
program recio_bench_ref
  implicit none
  character(len=16) :: mode, arg
  character(len=512) :: file
  character(len=8) :: name
  integer :: n, i, j
  integer(8) :: t0, t1, rate
  real :: v(4), w(16)
  double precision :: sum

  call get_command_argument(1, mode)
  call get_command_argument(2, arg)
  read(arg, *) n
  call get_command_argument(3, file)
  sum = 0
  call system_clock(t0, rate)
  select case (mode)
  case ('fmt-write')
    open(10, file=file, status='replace', form='formatted')
    do i = 1, n
      do j = 1, 4
        v(j) = real(i) * 1.2345e-3 * j - 7.5 * j
      end do
      write(10, '(A8,1P,4E16.8)') 'RECORD01', v
    end do
    close(10)
  case ('fmt-read')
    open(10, file=file, status='old', form='formatted')
    do i = 1, n
      read(10, '(A8,1P,4E16.8)') name, v
      sum = sum + v(1) + v(4)
    end do
    close(10)
  case ('unf-write')
    open(11, file=file, status='replace', form='unformatted')
    do i = 1, n
      do j = 1, 16
        w(j) = real(i + j)
      end do
      write(11) w
    end do
    close(11)
  case ('unf-read')
    open(11, file=file, status='old', form='unformatted')
    do i = 1, n
      read(11) w
      sum = sum + w(1) + w(16)
    end do
    close(11)
  end select
  call system_clock(t1)
  write(*, '(F12.6,1X,ES24.16)') dble(t1 - t0) / dble(rate), sum
end program
