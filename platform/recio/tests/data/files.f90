! Reference for record files. "files write" writes, in the current directory, a formatted file
! (fmt.txt), an unformatted sequential file (seq.bin), an unformatted direct-access file of
! 12-byte records (dir.bin) and a formatted direct-access file of 16-character records
! (dirf.txt). "files read" reads the same files and prints PASS when every value is the one
! that "files write" puts there, or FAIL and what differs.
program files
  implicit none
  character(len=8) :: mode
  integer :: i, ios, iv(5), iw(3)
  real :: r4(4), s4(4)
  double precision :: d4(4), e4(4), big(40), got(40)
  character(len=8) :: name
  character(len=16) :: line
  character(len=72) :: text
  logical :: ok

  r4 = (/ 1.5, -2.25, 3.0e10, 1.0e-30 /)
  d4 = (/ 1.0d0/3.0d0, -2.5d300, 0.0d0, huge(1.0d0) /)
  do i = 1, 40
    big(i) = i * 0.1d0
  end do
  call get_command_argument(1, mode)
  ok = .true.

  if (mode == 'write') then
    open(10, file='fmt.txt', status='replace', form='formatted')
    write(10, '(A8,1P,4E16.8)') 'NAME    ', r4
    write(10, '(8X,1P,4E24.16)') d4
    write(10, '(A8,4F16.2)') 'IEND    ', 0.0, 2.0, -1.5, 1234.5
    write(10, '(I5,2X,I5.3,F10.3,G14.6)') 42, -7, 3.14159d0, 0.5d-3
    write(10, '(A)') 'last line'
    close(10)

    open(11, file='seq.bin', status='replace', form='unformatted')
    write(11) (/ (i, i = 1, 5) /)
    write(11) 'NAME    ', r4
    write(11)
    write(11) big
    close(11)

    open(12, file='dir.bin', status='replace', form='unformatted', access='direct', recl=12)
    write(12, rec=3) 7, 8, 9
    write(12, rec=1) 1, 2, 3
    close(12)

    open(13, file='dirf.txt', status='replace', form='formatted', access='direct', recl=16)
    write(13, '(A)', rec=2) 'second'
    write(13, '(I5)', rec=1) 42
    close(13)
    stop
  end if

  open(10, file='fmt.txt', status='old', form='formatted')
  read(10, '(A8,4E16.8)') name, s4
  call check(name == 'NAME' .and. all(s4 == r4), 'fmt line 1')
  read(10, '(8X,4E24.16)') e4
  call check(all(abs(e4 - d4) <= 1.0d-15 * abs(d4)), 'fmt line 2')
  read(10, '(A8,4F16.2)') name, s4
  call check(name == 'IEND' .and. all(s4 == (/ 0.0, 2.0, -1.5, 1234.5 /)), 'fmt line 3')
  read(10, '(A)') text
  call check(text == '   42   -007     3.142  0.500000E-03', 'fmt line 4')
  read(10, '(A)') text
  call check(text == 'last line', 'fmt line 5')
  read(10, '(A)', iostat=ios) text
  call check(ios < 0, 'fmt end')
  close(10)

  open(11, file='seq.bin', status='old', form='unformatted')
  read(11) iv
  call check(all(iv == (/ 1, 2, 3, 4, 5 /)), 'seq record 1')
  read(11) name, s4
  call check(name == 'NAME' .and. all(s4 == r4), 'seq record 2')
  read(11)
  read(11) got
  call check(all(got == big), 'seq record 4')
  read(11, iostat=ios) iv
  call check(ios < 0, 'seq end')
  close(11)

  open(12, file='dir.bin', status='old', form='unformatted', access='direct', recl=12)
  read(12, rec=1) iw
  call check(all(iw == (/ 1, 2, 3 /)), 'dir record 1')
  read(12, rec=3) iw
  call check(all(iw == (/ 7, 8, 9 /)), 'dir record 3')
  close(12)

  open(13, file='dirf.txt', status='old', form='formatted', access='direct', recl=16)
  read(13, '(A)', rec=1) line
  call check(line == '   42', 'dirf record 1')
  read(13, '(A)', rec=2) line
  call check(line == 'second', 'dirf record 2')
  close(13)

  if (ok) write(*, '(A)') 'PASS'

contains
  subroutine check(cond, what)
    logical, intent(in) :: cond
    character(len=*), intent(in) :: what
    if (.not. cond) then
      write(*, '(A,A)') 'FAIL ', what
      ok = .false.
    end if
  end subroutine
end program
